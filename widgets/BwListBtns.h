// BwListBtns: the Motif button area below a list or a table: rows of equal push buttons and the
// optional move button made of an arrow pair.
#pragma once

#include "toolkit/BtStr.h"
#include "widgets/BuListBtns.h"
#include "widgets/BwArgList.h"
#include "widgets/BwArrowPair.h"
#include "widgets/BwButtonRow.h"
#include "widgets/BwCreateWidget.h"
#include "widgets/BwStyle.h"
#include "widgets/BwWidgetUtils.h"

// X headers last (see widgets/BwX11.h).
#include "widgets/BwMotif.h"

/// One push button of the area. Deleting it destroys its widget.
template <class Owner>
class BwListButton : public BuListButton<Owner, Widget> {
public:
    BwListButton() = default;
    ~BwListButton() override {
        if (pushButton == nullptr)
            return;
        XtRemoveCallback(pushButton, XmNdestroyCallback, onDestroyed, this);
        XtRemoveCallback(pushButton, XmNactivateCallback, onActivate, this);
        if (layout != nullptr)
            layout->remove(pushButton);
        BwDestroyWidget(pushButton);
    }
    BwListButton(const BwListButton&) = delete;
    BwListButton& operator=(const BwListButton&) = delete;

    Widget widget() const override { return pushButton; }
    void setSensitive(Widget w, bool sensitive) override {
        if (w == nullptr)
            return;
        Boolean current = False;
        XtVaGetValues(w, XmNsensitive, &current, nullptr);
        if ((current != False) == sensitive)
            return;
        XtSetSensitive(w, sensitive ? True : False);
        if (XtIsRealized(w))
            BwRedrawWidget(w);
    }
    bool notCreated() const override { return pushButton == nullptr; }

    /// Makes the managed push button in the form and adds it to the layout.
    void create(Widget form, const char* name, const BwArgList& args, BwButtonRow* row) {
        pushButton = BwCreateWidget(XmCreatePushButton, form, name, args);
        XtAddCallback(pushButton, XmNdestroyCallback, onDestroyed, this);
        XtAddCallback(pushButton, XmNactivateCallback, onActivate, this);
        if (this->hidden)
            XtVaSetValues(pushButton, XmNmappedWhenManaged, False, nullptr);
        XtManageChild(pushButton);
        layout = row;
        layout->add(pushButton);
    }

    /// The push button; null until created and once destroyed.
    Widget pushButton = nullptr;
    /// The layout the button is in while it exists.
    BwButtonRow* layout = nullptr;

private:
    static void onDestroyed(Widget w, XtPointer clientData, XtPointer) {
        BwListButton* button = static_cast<BwListButton*>(clientData);
        if (button->layout != nullptr)
            button->layout->remove(w);
        button->activateCallback = nullptr;
        button->sensitivityCallback = nullptr;
        button->data = nullptr;
        button->isDefault = false;
        button->label.makeNull();
        button->pushButton = nullptr;
        button->hidden = false;
        button->layout = nullptr;
    }
    static void onActivate(Widget, XtPointer clientData, XtPointer) {
        BwListButton* button = static_cast<BwListButton*>(clientData);
        if (button->activateCallback != nullptr)
            button->activateCallback(button->client->owner, button->data);
    }
};

/// The Motif button area over an owner. Buttons are added before the owner is created; create
/// makes their widgets. Button i (counting the move button's place) is named "button<i>".
template <class Owner>
class BwListBtns : public BuListBtns<Owner, BwListButton<Owner>> {
    using Base = BuListBtns<Owner, BwListButton<Owner>>;

public:
    using Button = BwListButton<Owner>;
    using ActivateCallback = typename Button::ActivateCallback;
    using SensitivityCallback = typename Button::SensitivityCallback;

    explicit BwListBtns(BuListBtnsClient<Owner>* client)
        : Base(client), rowSpacing(static_cast<short>(BwGetCompactSpacing() ? 2 : 5)) {}
    ~BwListBtns() override { reset(); }

    /// Appends a button in the mode (BuListButtonMode).
    Button* addButton(const BtStr& label, ActivateCallback activate, void* data, int mode, bool isDefault) {
        Button* button = new Button;
        button->label = label;
        button->activateCallback = activate;
        button->data = data;
        button->mode = mode;
        button->isDefault = isDefault;
        return this->appendButton(button);
    }
    /// Appends a button whose sensitivity the callback decides.
    Button* addCallbackButton(const BtStr& label, ActivateCallback activate, SensitivityCallback sensitivity,
                              void* data, bool isDefault) {
        Button* button = addButton(label, activate, data, BuListButtonByCallback, isDefault);
        button->sensitivityCallback = sensitivity;
        return button;
    }
    /// Appends a fixed button "X" that keeps its place but is never shown.
    Button* addHiddenButton() {
        Button* button = addButton("X", nullptr, nullptr, BuListButtonFixed, false);
        button->hidden = true;
        return button;
    }

    /// Builds the area's form "name" under the parent with the buttons, in rows, and the move
    /// button; the form is left unmanaged.
    void create(Widget parent, const char* name, const BwArgList& args) {
        BwArgList formArgs(args);
        formArgs.add(XmNresizePolicy, XmRESIZE_NONE);
        form = BwCreateWidget(XmCreateForm, parent, name, formArgs);
        if (this->buttonList.count > 0) {
            Widget anchor = nullptr;
            Widget last = nullptr;
            int nextBreak = 0;
            int i = 0;
            for (typename Base::ButtonList::ReadCursor cursor(this->buttonList); !cursor.atEnd; cursor.next(), ++i) {
                if (nextBreak < this->rowBreaks.size && this->rowBreaks[nextBreak] == i) {
                    ++nextBreak;
                    layout.startRow();
                    anchor = last;
                }
                Button* button = cursor.data();
                if (button == nullptr) {
                    last = createMoveButton(anchor);
                    continue;
                }
                BwArgList buttonArgs;
                buttonArgs.add(XmNmarginWidth, buttonMarginWidth);
                buttonArgs.add(XmNmarginHeight, buttonMarginHeight);
                buttonArgs.add(XmNlabelString, reinterpret_cast<XtArgVal>(buttonArgs.ownXmString(button->label.cStr())));
                buttonArgs.add(XmNshadowThickness, BwGetShadowThickness());
                buttonArgs.add(XmNhighlightThickness, BwGetHighlightThickness());
                attachTop(buttonArgs, anchor);
                BtStr buttonName = "button";
                buttonName.appendFormat("%d", i);
                button->create(form, buttonName.cStr(), buttonArgs, &layout);
                last = button->pushButton;
            }
            layout.relayout();
        } else if (this->withMoveButton) {
            createMoveButton(nullptr);
            layout.relayout();
        }
    }

    bool notCreated() const override { return form == nullptr; }
    bool hasMoveButton() const override { return moveButton.form != nullptr; }

    void updateMoveButtons() override {
        if (this->moveStateCallback != nullptr) {
            const int state = this->moveStateCallback(this->client->owner, this->moveStateData);
            switch (state) {
            case 0:
                setMoveSensitivity(true, true, false);
                break;
            case 1:
                setMoveSensitivity(true, false, true);
                break;
            case 2:
                setMoveSensitivity(true, true, true);
                break;
            case 3:
                XtSetSensitive(moveButton.form, False);
                break;
            default:
                break;
            }
        } else {
            XtSetSensitive(moveButton.form, this->client->hasSelection() ? True : False);
        }
        moveButton.redraw();
    }

    /// Deletes every button with its widget, forgets the form and the move button's settings.
    void reset() {
        if (moveButton.form != nullptr)
            layout.remove(moveButton.form);
        this->deleteButtons();
        form = nullptr;
    }

    /// The area's form "btnForm"; null before create.
    Widget form = nullptr;
    /// Vertical offset of a row from the row above.
    short rowSpacing;
    short buttonMarginWidth = 10;
    short buttonMarginHeight = 2;
    BwButtonRow layout;
    BwArrowPair moveButton;

protected:
    bool isSensitive(const Button* button) const override {
        return button->pushButton != nullptr && XtIsSensitive(button->pushButton);
    }

private:
    void attachTop(BwArgList& args, Widget anchor) const {
        if (anchor != nullptr)
            args.attachWidgetOffset("T", anchor, rowSpacing);
        else
            args.attachForm("T");
    }

    Widget createMoveButton(Widget anchor) {
        moveButton.setLabel(this->moveLabel);
        moveButton.data = this;
        moveButton.upCallback = onMoveUp;
        moveButton.downCallback = onMoveDown;
        BwArgList pairArgs;
        attachTop(pairArgs, anchor);
        moveButton.create(form, "moveButton", pairArgs);
        moveButton.manage();
        Dimension upWidth = 0;
        Dimension downWidth = 0;
        Dimension labelWidth = 0;
        Dimension labelHeight = 0;
        BwGetSize(moveButton.upButton, &upWidth, nullptr);
        BwGetSize(moveButton.downButton, &downWidth, nullptr);
        BwGetSize(moveButton.labelWidget, &labelWidth, &labelHeight);
        XtVaSetValues(moveButton.form, XmNwidth, static_cast<Dimension>(upWidth + downWidth + labelWidth + 8), XmNheight,
                      static_cast<Dimension>(labelHeight + 12), nullptr);
        layout.add(moveButton.form);
        return moveButton.form;
    }

    void setMoveSensitivity(bool pair, bool up, bool down) {
        XtSetSensitive(moveButton.form, pair ? True : False);
        XtSetSensitive(moveButton.upButton, up ? True : False);
        XtSetSensitive(moveButton.downButton, down ? True : False);
    }

    static void onMoveUp(BwArrowPair*, void* data) { static_cast<BwListBtns*>(data)->move(BuListMoveUp); }
    static void onMoveDown(BwArrowPair*, void* data) { static_cast<BwListBtns*>(data)->move(BuListMoveDown); }
};
