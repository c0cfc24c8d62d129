// BwListFrame: the content of a list or a table attached between the parts of its frame.
#include "widgets/BwListFrame.h"

void BwAttachListContent(BwArgList& args, Widget titleForm, const int* titleGap, Widget childArea, int childAreaGap,
                         Widget buttonForm, int buttonGap) {
    if (titleForm != nullptr && titleGap != nullptr)
        args.attachWidgetOffset("T", titleForm, *titleGap);
    else if (titleForm != nullptr)
        args.attachWidget("T", titleForm);
    else
        args.attachForm("T");
    if (childArea != nullptr)
        args.attachWidgetOffset("B", childArea, childAreaGap);
    else if (buttonForm != nullptr)
        args.attachWidgetOffset("B", buttonForm, buttonGap);
    else
        args.attachForm("B");
    args.attachForm("LR");
}
