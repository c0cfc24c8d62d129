// BwListTitle: the bar above a list or a table: a title on the left and, on the right, "U" to
// clear the selection, "S" to select by a wildcard pattern, the "All" toggle and a help button.
#pragma once

#include <algorithm>
#include <vector>

#include "toolkit/BtArray.h"
#include "toolkit/BtDArray.h"
#include "toolkit/BtStr.h"
#include "toolkit/BtStrMatcher.h"
#include "widgets/BwArgList.h"
#include "widgets/BwCreateWidget.h"
#include "widgets/BwMessageBox.h"
#include "widgets/BwPatternDialog.h"
#include "widgets/BwRowButton.h"
#include "widgets/BwStyle.h"
#include "widgets/BwTitleControls.h"
#include "widgets/BwWidgetUtils.h"

// X headers last (see widgets/BwX11.h).
#include "widgets/BwMotif.h"

/// The owner's side of its title bar; positions count from 1.
template <class Owner>
class BwListTitleClient {
public:
    virtual ~BwListTitleClient() = default;
    /// The owner's selection policy allows several selected entries.
    virtual bool isMultiSelect() = 0;
    virtual bool hasSelection() = 0;
    virtual int firstSelectedPosition() = 0;
    virtual void selectPosition(int position, bool notify) = 0;
    virtual bool selectPositions(const BtArray<int>& positions, bool notify) = 0;
    virtual void selectAll() = 0;
    virtual void deselectAll(bool notify) = 0;
    /// Scrolls the selection into view.
    virtual void showSelection() = 0;
    /// The texts of all entries in order: what selection by pattern matches.
    virtual BtDArray<BtStr> itemTexts() = 0;
    virtual BtArray<void*> items() = 0;
};

/// The title bar of an owner. It is configured (title, control flags, help) before the owner's
/// create, which builds it; hasControls must be set with any of the three control flags.
template <class Owner>
class BwListTitle {
public:
    explicit BwListTitle(BwListTitleClient<Owner>* client) : activeMatcher(&matcher), client(client) {}
    ~BwListTitle() {
        if (!helpClientFlag)
            delete helpClient;
    }
    BwListTitle(const BwListTitle&) = delete;
    BwListTitle& operator=(const BwListTitle&) = delete;

    /// Keeps the title and shows it at once when the label exists.
    void setTitle(const BtStr& text) {
        titleText = text;
        if (titleLabel != nullptr)
            BwSetLabelString(titleLabel, titleText.cStr());
    }

    /// Builds the bar's form under the parent with the arguments; the owner manages it.
    void create(Widget parent, const char* name, const BwArgList& args) {
        form = BwCreateWidget(XmCreateForm, parent, name, args);
        if (hasControls) {
            BwArgList controlArgs;
            controlArgs.attachForm("RTB");
            controlForm = BwCreateWidget(XmCreateForm, form, "selUnselForm", controlArgs);
        }
        // From the right edge leftwards, each control attached to the one made before it.
        Widget previous = nullptr;
        if (controlForm != nullptr) {
            if (hasUnselectButton) {
                Widget unselect = BwCreateRowButton(controlForm, previous, "U");
                XtAddCallback(unselect, XmNactivateCallback, onUnselect, this);
            }
            if (hasPatternButton) {
                Widget select = BwCreateRowButton(controlForm, previous, "S");
                XtAddCallback(select, XmNactivateCallback, onShowPatternDialog, this);
                patternDialog.patternHook = onSelectByPattern;
                patternDialog.setUserData(this);
                patternDialog.setTitle("Select");
                patternDialog.withoutLabel = true;
                patternDialog.create(controlForm, "patternDialog");
            }
            if (hasAllToggle) {
                BwArgList toggleArgs;
                toggleArgs.add(XmNlabelString, reinterpret_cast<XtArgVal>(toggleArgs.ownXmString("All")));
                toggleArgs.add(XmNshadowThickness, BwGetShadowThickness());
                toggleArgs.add(XmNhighlightThickness, BwGetHighlightThickness());
                toggleArgs.add(XmNindicatorOn, False);
                if (previous != nullptr)
                    toggleArgs.attachWidget("R", previous);
                else
                    toggleArgs.attachForm("R");
                allToggle = BwCreateManagedWidget(XmCreateToggleButton, controlForm, "allToggle", toggleArgs);
                XtAddCallback(allToggle, XmNvalueChangedCallback, onAll, this);
                previous = allToggle;
            }
            BwAddTitleHelpButton(*this, previous);
            XtManageChild(controlForm);
        }
        if (!titleText.isNull()) {
            BwArgList labelArgs;
            labelArgs.add(XmNlabelString, reinterpret_cast<XtArgVal>(labelArgs.ownXmString(titleText.cStr())));
            labelArgs.add(XmNalignment, XmALIGNMENT_BEGINNING);
            labelArgs.attachForm("LTB");
            if (controlForm != nullptr)
                labelArgs.attachWidget("R", controlForm);
            titleLabel = BwCreateManagedWidget(XmCreateLabel, form, "titleLabel", labelArgs);
        }
    }

    /// The pattern dialog's action: the entries whose texts match its pattern, letter case
    /// ignored, become the selection (all of them in a multiple selection, otherwise the next
    /// match after the selected one, round to the first). A pattern that cannot be compiled is
    /// reported in an error box over the dialog and changes nothing.
    void selectByPattern(BwPatternDialog& dialog) {
        const BtStr pattern = dialog.pattern();
        // Compiled without regard to case rather than upper-cased: upper-casing would change
        // what escapes and character-class names in the pattern mean.
        activeMatcher->setPattern(pattern.cStr(), true, true);
        if (!activeMatcher->isCompiled()) {
            BwErrorBox(dialog.formWidget(), "Invalid pattern.");
            return;
        }
        const BtDArray<BtStr> texts = client->itemTexts();
        std::vector<int> matching;
        for (int i = 0; i < texts.size; ++i) {
            if (activeMatcher->matches(texts[i].cStr()))
                matching.push_back(i + 1);
        }
        BtArray<int> matches;
        matches.setSize(static_cast<int>(matching.size()));
        std::copy(matching.begin(), matching.end(), matches.items);
        if (matches.size == 0) {
            if (client->hasSelection())
                client->deselectAll(true);
            return;
        }
        if (client->isMultiSelect()) {
            if (client->hasSelection())
                client->deselectAll(false);
            client->selectPositions(matches, true);
            client->showSelection();
            return;
        }
        int target = matches[0];
        if (client->hasSelection()) {
            const int selected = client->firstSelectedPosition();
            for (int i = 0; i + 1 < matches.size; ++i) {
                if (matches[i] == selected) {
                    target = matches[i + 1];
                    break;
                }
            }
        }
        client->selectPosition(target, true);
        client->showSelection();
    }

    /// "selUnselForm"; null without controls.
    Widget controlForm = nullptr;
    Widget form = nullptr;
    Widget titleLabel = nullptr;
    Widget allToggle = nullptr;
    /// No label is made while it is the null string.
    BtStr titleText;
    bool hasControls = false;
    bool hasAllToggle = false;
    bool hasPatternButton = false;
    bool hasUnselectButton = false;
    /// The help button's label; no button while null.
    BtStr helpLabel;
    /// Called with the Shift state by the help button, which takes it over when it is made.
    BwRowButtonClient* helpClient = nullptr;
    /// While false, the bar deletes a help client it still holds.
    bool helpClientFlag = true;
    BtStr helpBubbleText;
    BwPatternDialog patternDialog;
    BtStrMatcher matcher;
    /// The matcher selection by pattern uses.
    BtStrMatcher* activeMatcher;
    /// Not owned.
    BwListTitleClient<Owner>* client;

private:
    static void onUnselect(Widget, XtPointer clientData, XtPointer) {
        BwListTitle* title = static_cast<BwListTitle*>(clientData);
        if (title->client->hasSelection())
            title->client->deselectAll(true);
    }
    static void onShowPatternDialog(Widget, XtPointer clientData, XtPointer) {
        static_cast<BwListTitle*>(clientData)->patternDialog.show();
    }
    static void onAll(Widget, XtPointer clientData, XtPointer) {
        BwListTitle* title = static_cast<BwListTitle*>(clientData);
        if (BwTitleToggleState(*title))
            title->client->selectAll();
    }
    static int onSelectByPattern(BwPatternDialog* dialog, void* userData) {
        static_cast<BwListTitle*>(userData)->selectByPattern(*dialog);
        return 1;
    }
};
