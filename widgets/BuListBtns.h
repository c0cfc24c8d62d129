// BuListBtns: the toolkit-neutral half of the button area below a list or a table: buttons whose
// sensitivity follows the owner's selection, the move actions and the default action.
#pragma once

#include "toolkit/BtArray.h"
#include "toolkit/BtDArray.h"
#include "toolkit/BtList.h"
#include "toolkit/BtStr.h"

/// How the area treats a button's sensitivity.
enum BuListButtonMode {
    /// Never changed by the area.
    BuListButtonFixed = 0,
    /// Sensitive exactly when the owner has a selection.
    BuListButtonNeedsSelection = 1,
    /// The button's sensitivity callback decides; without one the button is insensitive.
    BuListButtonByCallback = 2,
};

/// The direction passed to the move callbacks.
enum BuListMoveDirection { BuListMoveUp = 0, BuListMoveDown = 1 };

/// The owner's side of the button area; positions count from 1. The client keeps a pointer to its
/// owner, which the area's callbacks receive.
template <class Owner>
class BuListBtnsClient {
public:
    explicit BuListBtnsClient(Owner* owner) : owner(owner) {}
    virtual ~BuListBtnsClient() = default;
    virtual bool hasSelection() = 0;
    virtual BtArray<int> selectedPositions() = 0;
    /// The first and the last entry in view.
    virtual int topPosition() = 0;
    virtual int bottomPosition() = 0;
    virtual void swapPositions(int a, int b) = 0;
    virtual void selectPosition(int position, bool notify) = 0;
    virtual void setTopPosition(int position) = 0;
    virtual void setBottomPosition(int position) = 0;
    virtual int itemCount() = 0;

    Owner* const owner;
};

/// One button of the area, as the neutral half sees it; Handle is the toolkit's widget handle.
template <class Owner, class Handle>
class BuListButton {
public:
    using ActivateCallback = void (*)(Owner* owner, void* data);
    using SensitivityCallback = bool (*)(Owner* owner, void* data);

    virtual ~BuListButton() = default;
    /// The button's widget; a null handle until it is created.
    virtual Handle widget() const = 0;
    /// Changes the sensitivity only when it differs, and shows the change at once.
    virtual void setSensitive(Handle widget, bool sensitive) = 0;
    virtual bool notCreated() const = 0;

    ActivateCallback activateCallback = nullptr;
    SensitivityCallback sensitivityCallback = nullptr;
    void* data = nullptr;
    /// Activated by the default action.
    bool isDefault = false;
    BuListBtnsClient<Owner>* client = nullptr;
    int mode = BuListButtonFixed;
    BtStr label;
    /// Takes its place in the layout but is never shown.
    bool hidden = false;
};

/// What the owner asks of its button area.
class BuListBtnsBase {
public:
    virtual ~BuListBtnsBase() = default;
    /// True while the area has no form.
    virtual bool notCreated() const = 0;
    /// Brings every button's sensitivity up to date, then the move button.
    virtual void updateSensitivity() = 0;
    /// True when the move button's widgets exist.
    virtual bool hasMoveButton() const = 0;
    virtual void updateMoveButtons() = 0;

    /// updateMoveButtons when there is a move button.
    void update() {
        if (hasMoveButton())
            updateMoveButtons();
    }
};

/// The generic half over the owner and the button class. The buttons are kept in order; a null
/// entry marks the place of the move button. The toolkit half makes the widgets and answers the
/// move-button state.
template <class Owner, class Button>
class BuListBtns : public BuListBtnsBase {
public:
    using ButtonList = BtList<Button*>;
    using MoveCallback = void (*)(Owner* owner, void* data, int direction);
    using CanMoveCallback = bool (*)(Owner* owner, void* data, int direction);
    using MoveStateCallback = int (*)(Owner* owner, void* data);
    using DefaultCallback = void (*)(Owner* owner, void* data);

    explicit BuListBtns(BuListBtnsClient<Owner>* client) : client(client) {}
    /// Deletes the buttons left (the owner normally deletes them through its reset first).
    ~BuListBtns() override { deleteButtons(); }
    BuListBtns(const BuListBtns&) = delete;
    BuListBtns& operator=(const BuListBtns&) = delete;

    /// Appends a button that the area owns from now on.
    Button* appendButton(Button* button) {
        button->client = client;
        buttonList.append(button);
        return button;
    }
    /// The next button starts a new row.
    void addRowBreak() { rowBreaks.append(buttonList.count); }
    /// Asks for the move button, in the place of the buttons added so far.
    void setMoveButton(const BtStr& label, MoveCallback afterMove, void* afterMoveData, CanMoveCallback canMove,
                       void* canMoveData, MoveStateCallback moveState, void* moveStateData, MoveCallback move,
                       void* moveData) {
        withMoveButton = true;
        moveLabel = label;
        afterMoveCallback = afterMove;
        this->afterMoveData = afterMoveData;
        canMoveCallback = canMove;
        this->canMoveData = canMoveData;
        moveStateCallback = moveState;
        this->moveStateData = moveStateData;
        moveCallback = move;
        this->moveData = moveData;
        buttonList.append(nullptr);
    }

    void updateSensitivity() override {
        for (typename ButtonList::ReadCursor cursor(buttonList); !cursor.atEnd; cursor.next()) {
            Button* button = cursor.data();
            if (button == nullptr)
                continue;
            if (button->mode == BuListButtonNeedsSelection) {
                button->setSensitive(button->widget(), client->hasSelection());
            } else if (button->mode == BuListButtonByCallback) {
                const bool sensitive =
                    button->sensitivityCallback != nullptr && button->sensitivityCallback(client->owner, button->data);
                button->setSensitive(button->widget(), sensitive);
            }
        }
        update();
    }

    /// Moves the first selected entry one place up (direction 0) or down (1): the move callback
    /// does it, or the entry changes places with its neighbour, stays selected and stays in view.
    void move(int direction) {
        const BtArray<int> selected = client->selectedPositions();
        if (selected.size == 0)
            return;
        const int t = selected[0];
        const bool up = direction == BuListMoveUp;
        if ((up && t == 1) || (!up && t == client->itemCount()))
            return;
        if (canMoveCallback != nullptr && !canMoveCallback(client->owner, canMoveData, direction)) {
            update();
            return;
        }
        if (moveCallback != nullptr) {
            moveCallback(client->owner, moveData, direction);
        } else {
            const int top = client->topPosition();
            const int bottom = client->bottomPosition();
            const int to = up ? t - 1 : t + 1;
            client->swapPositions(t, to);
            client->selectPosition(to, false);
            if (up) {
                if (top >= t)
                    client->setTopPosition(to);
                else if (bottom < to)
                    client->setBottomPosition(to);
            } else {
                if (to < top)
                    client->setTopPosition(to);
                else if (t >= bottom)
                    client->setBottomPosition(to);
            }
        }
        if (afterMoveCallback != nullptr)
            afterMoveCallback(client->owner, afterMoveData, direction);
        update();
    }

    /// Activates the sensitive default buttons in order, then runs the default callback.
    void defaultAction() {
        for (typename ButtonList::ReadCursor cursor(buttonList); !cursor.atEnd; cursor.next()) {
            Button* button = cursor.data();
            if (button == nullptr || !button->isDefault || !isSensitive(button))
                continue;
            if (button->activateCallback != nullptr)
                button->activateCallback(client->owner, button->data);
        }
        if (defaultCallback != nullptr)
            defaultCallback(client->owner, defaultData);
    }

    ButtonList buttonList;
    /// The move button was asked for (the widgets may not exist yet).
    bool withMoveButton = false;
    BtStr moveLabel;
    MoveCallback afterMoveCallback = nullptr;
    void* afterMoveData = nullptr;
    CanMoveCallback canMoveCallback = nullptr;
    void* canMoveData = nullptr;
    MoveStateCallback moveStateCallback = nullptr;
    void* moveStateData = nullptr;
    MoveCallback moveCallback = nullptr;
    void* moveData = nullptr;
    BuListBtnsClient<Owner>* client;
    /// Indexes in buttonList at which a new row starts.
    BtDArray<int> rowBreaks;
    DefaultCallback defaultCallback = nullptr;
    void* defaultData = nullptr;

protected:
    /// Whether the button's widget is sensitive now.
    virtual bool isSensitive(const Button* button) const = 0;

    /// Deletes every button and empties the list; forgets the move button and its callbacks.
    void deleteButtons() {
        while (buttonList.count > 0)
            delete buttonList.removeAt(0);
        withMoveButton = false;
        moveLabel.makeNull();
        afterMoveCallback = nullptr;
        afterMoveData = nullptr;
        canMoveCallback = nullptr;
        canMoveData = nullptr;
        moveStateCallback = nullptr;
        moveStateData = nullptr;
        moveCallback = nullptr;
        moveData = nullptr;
    }
};
