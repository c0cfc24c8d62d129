// CameraEditorWindow: the toolkit-neutral camera configuration editor: the configured and the available cameras and the steps that edit them.
#pragma once

#include <memory>

#include "toolkit/BtDArray.h"
#include "toolkit/BtExceptionHandler.h"
#include "toolkit/BtNullable.h"
#include "toolkit/BtStr.h"

/// Edits which cameras the acquisition host serves by default. The controller keeps the lists'
/// data and decides; it reaches the program through a Client and the widgets through Widgets,
/// and both call it back through their listeners. The toolkit's half supplies the widgets.
class CameraEditorWindow {
public:
    /// One line of the configured list.
    struct ConfiguredCameraListEntry {
        bool unavailable = false;
        BtStr text;
    };

    /// The program's side: where the cameras are found and where the edited list goes.
    class Client {
    public:
        class Listener {
        public:
            virtual void availableCamerasChanged() = 0;

        protected:
            ~Listener() = default;
        };

        /// Looks for available cameras; when done, tells the listener (when one is set).
        virtual void rescan() = 0;
        /// Makes the names the configured cameras; failures go onto status.
        virtual void apply(const BtDArray<BtStr>& configuredNames, BtExceptionHandler& status) = 0;
        /// The cameras found by the last search, in the order found.
        virtual BtDArray<BtStr> availableNames() = 0;
        /// The cameras configured now, camera 1 first; a camera without name is a null entry.
        virtual BtDArray<BtStr> configuredNames() = 0;

        /// Set by the editor; null while no editor listens.
        Listener* listener = nullptr;

    protected:
        ~Client() = default;
    };

    /// The two lists and the status display.
    class Widgets {
    public:
        /// The operator's actions.
        class Listener {
        public:
            virtual void removeSelected() = 0;
            virtual void addSelected() = 0;
            virtual void rescan() = 0;
            virtual void apply() = 0;
            virtual void close() = 0;

        protected:
            ~Listener() = default;
        };

        virtual ~Widgets() = default;
        /// Empties the configured list and fills it with the entries.
        virtual void setConfiguredEntries(const BtDArray<ConfiguredCameraListEntry>& entries) = 0;
        /// Replaces the texts of the first lines in place; the selection stays.
        virtual void updateConfiguredEntries(const BtDArray<ConfiguredCameraListEntry>& entries) = 0;
        /// Empties the available list and fills it with the names.
        virtual void setAvailableNames(const BtDArray<BtStr>& names) = 0;
        /// The selected lines, from 0, in list order.
        virtual BtDArray<int> availableSelection() = 0;
        virtual BtDArray<int> configuredSelection() = 0;
        /// Shows the status's messages and clears it; whether an error was shown.
        virtual bool showStatus(BtExceptionHandler& status) = 0;
        virtual void close() = 0;

        /// Set by the editor; null while no editor listens.
        Listener* listener = nullptr;
    };

    /// The lists' data and the steps behind every action. It listens to its client and its
    /// widgets from construction until it is destroyed; neither is owned.
    class Controller {
    public:
        class ClientListener final : public Client::Listener {
        public:
            explicit ClientListener(Controller* owner) : owner(owner) {}
            void availableCamerasChanged() override { owner->availableCamerasChanged(); }

        private:
            Controller* owner;
        };

        class ViewListener final : public Widgets::Listener {
        public:
            explicit ViewListener(Controller* owner) : owner(owner) {}
            void removeSelected() override { owner->removeSelected(); }
            void addSelected() override { owner->addSelected(); }
            void rescan() override { owner->rescan(); }
            void apply() override { owner->apply(); }
            void close() override { owner->close(); }

        private:
            Controller* owner;
        };

        Controller(Client* client, Widgets* widgets);
        /// Takes its listeners off the client and the widgets.
        ~Controller();
        Controller(const Controller&) = delete;
        Controller& operator=(const Controller&) = delete;

        /// Takes the client's configured cameras, rewrites the configured list and asks the
        /// client to rescan; the available list keeps what it shows until the client reports.
        void reset();
        /// The client's names become the available ones (known from now on); the available list
        /// is refreshed and the configured lines are rewritten in place, the selection kept.
        void availableCamerasChanged();
        /// Appends the selected available cameras, in list order, to the configured ones.
        void addSelected();
        /// Removes the selected configured lines.
        void removeSelected();
        void rescan();
        /// Refuses configured cameras without name ("Some cameras do not have names."); otherwise
        /// hands the names to the client and closes unless an error is left on the process-wide
        /// status.
        void apply();
        void close();

        /// The text of configured line index (from 0).
        BtStr lineText(int index) const;
        /// Whether the name is not among the available names; false while those are unknown and
        /// for a null name.
        bool isUnavailable(const BtStr& name) const;

        ClientListener clientListener;
        Client* client;
        ViewListener viewListener;
        Widgets* widgets;
        /// The configured cameras being edited, in order.
        BtDArray<BtStr> configuredNames;
        /// Null until the client first reports.
        BtNullable<BtDArray<BtStr> > availableNames;
        /// For each line of the available list, the index of its name in availableNames.
        BtDArray<int> availableIndex;

    private:
        BtDArray<ConfiguredCameraListEntry> configuredEntries() const;
        void rewriteConfiguredList();
        void refreshAvailableList();
        bool isConfigured(const BtStr& name) const;
    };

    CameraEditorWindow() = default;
    /// Deletes the controller, which takes its listeners off the client and the widgets; both
    /// must still exist.
    virtual ~CameraEditorWindow();
    CameraEditorWindow(const CameraEditorWindow&) = delete;
    CameraEditorWindow& operator=(const CameraEditorWindow&) = delete;

    /// The toolkit's widgets; they must exist as long as a controller does, so a derived class
    /// that owns them calls setClient(nullptr) in its destructor.
    virtual Widgets* widgets() = 0;

    /// Replaces any controller by a new one for the client and widgets(); a null client leaves
    /// no controller.
    void setClient(Client* client);
    /// The controller's reset; nothing without a client.
    void reset();
    /// Null until setClient.
    Controller* controller() const { return editController.get(); }

private:
    std::unique_ptr<Controller> editController;
};
