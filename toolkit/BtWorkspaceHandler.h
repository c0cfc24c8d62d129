// BtWorkspaceHandler: tells the objects that keep paths inside the data directory that it moved.
#pragma once

#include "toolkit/BtList.h"
#include "toolkit/BtStr.h"

/// The clients to tell when the data directory (the workspace) changes. It does not own them.
class BtWorkspaceHandler {
public:
    /// An object that keeps paths under the data directory.
    class Client {
    public:
        /// Called after the data directory has changed, with the data directory as it was before;
        /// the client re-bases the paths it keeps under it onto the new BtDataDir.
        virtual void workspaceChanged(const BtStr& previousDataDir) = 0;
        virtual ~Client() = default;
    };

    BtWorkspaceHandler() = default;
    BtWorkspaceHandler(const BtWorkspaceHandler&) = delete;
    BtWorkspaceHandler& operator=(const BtWorkspaceHandler&) = delete;

    /// The process-wide handler; null until one is installed. Clients register with it only when
    /// it exists.
    static BtWorkspaceHandler* process();
    /// Installs handler (may be null) as the process-wide one; the caller keeps ownership.
    static void setProcess(BtWorkspaceHandler* handler);

    /// Appends the client unless it is already registered.
    void addClient(Client* client);
    /// Removes the client; nothing when it is not registered. Safe during workspaceChanged.
    void removeClient(Client* client);
    /// Takes a copy of BtDataDir, makes directory the workspace (BtSetWorkspaceDir), then tells
    /// every client, in the order they were added, the previous data directory.
    void changeWorkspace(const BtStr& directory);

private:
    BtList<Client*> clients;
};
