// BtWorkspaceHandler: tells the objects that keep paths inside the data directory that it moved.
#include "toolkit/BtWorkspaceHandler.h"

#include "toolkit/BtDirs.h"

namespace {

BtWorkspaceHandler* processHandler = nullptr;

}  // namespace

BtWorkspaceHandler* BtWorkspaceHandler::process() { return processHandler; }

void BtWorkspaceHandler::setProcess(BtWorkspaceHandler* handler) { processHandler = handler; }

void BtWorkspaceHandler::addClient(Client* client) {
    for (BtList<Client*>::ReadCursor cursor(clients); !cursor.atEnd; cursor.next()) {
        if (cursor.data() == client) {
            return;
        }
    }
    clients.append(client);
}

void BtWorkspaceHandler::removeClient(Client* client) {
    for (BtList<Client*>::Cursor cursor(clients); !cursor.atEnd; cursor.next()) {
        if (cursor.data() == client) {
            cursor.remove();
            return;
        }
    }
}

void BtWorkspaceHandler::changeWorkspace(const BtStr& directory) {
    const BtStr previous(BtDataDir().cStr());
    BtSetWorkspaceDir(directory);
    // The cursor keeps its node alive when a client removes itself (or another) meanwhile; its
    // walk skips removed clients.
    for (BtList<Client*>::Cursor cursor(clients); !cursor.atEnd; cursor.next()) {
        cursor.data()->workspaceChanged(previous);
    }
}
