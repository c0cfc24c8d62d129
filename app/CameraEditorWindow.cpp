// CameraEditorWindow: the editor's controller steps and line texts.
#include "app/CameraEditorWindow.h"

#include "hostclient/BhCameraSettings.h"
#include "toolkit/BtPivotSort.h"

namespace {

const char* const kUnnamedCamerasError = "Some cameras do not have names.";

// Shifts the later names down by one and drops the last slot, so the order is kept. The index must
// lie within the list: any other value would still shorten it by one.
void removeAt(BtDArray<BtStr>& names, int index) {
    for (int i = index; i + 1 < names.size; ++i)
        names[i] = names[i + 1];
    names.setSize(names.size - 1);
}

}  // namespace

// Only registers the listeners; both lists stay unfilled until reset and the client's first
// report.
CameraEditorWindow::Controller::Controller(Client* client, Widgets* widgets)
    : clientListener(this), client(client), viewListener(this), widgets(widgets) {
    client->listener = &clientListener;
    widgets->listener = &viewListener;
}

CameraEditorWindow::Controller::~Controller() {
    // A listener that someone else has set in the meantime is left in place.
    if (client->listener == &clientListener)
        client->listener = nullptr;
    if (widgets->listener == &viewListener)
        widgets->listener = nullptr;
}

void CameraEditorWindow::Controller::reset() {
    configuredNames = client->configuredNames();
    rewriteConfiguredList();
    // The rescan comes last because its report rewrites configured lines in place, which needs the
    // list to hold the new entries already.
    client->rescan();
}

void CameraEditorWindow::Controller::availableCamerasChanged() {
    availableNames = client->availableNames();
    refreshAvailableList();
    widgets->updateConfiguredEntries(configuredEntries());
}

void CameraEditorWindow::Controller::addSelected() {
    const BtDArray<int> lines = widgets->availableSelection();
    for (int i = 0; i < lines.size; ++i) {
        const int line = lines[i];
        // A selected line without an entry in availableIndex is skipped.
        if (line < 0 || line >= availableIndex.size)
            continue;
        // The raw name is taken through availableIndex, not the printable text shown on the line.
        // The index is rebuilt only after the loop, so every selected line keeps its meaning until
        // then.
        configuredNames.append(availableNames.value[availableIndex[line]]);
    }
    rewriteConfiguredList();
    refreshAvailableList();
}

void CameraEditorWindow::Controller::removeSelected() {
    BtDArray<int> lines = widgets->configuredSelection();
    BtPivotSort(
        lines.size, [&](int a, int b) { return lines[a] < lines[b]; },
        [&](int a, int b) {
            const int kept = lines[a];
            lines[a] = lines[b];
            lines[b] = kept;
        });
    for (int i = lines.size - 1; i >= 0; --i) {
        if (lines[i] >= 0 && lines[i] < configuredNames.size)
            removeAt(configuredNames, lines[i]);
    }
    rewriteConfiguredList();
    refreshAvailableList();
}

void CameraEditorWindow::Controller::rescan() { client->rescan(); }

void CameraEditorWindow::Controller::apply() {
    for (int i = 0; i < configuredNames.size; ++i) {
        if (configuredNames[i].isNull()) {
            // A local status keeps this error off the process-wide one; the window stays open and
            // the client is not called.
            BtExceptionHandler status;
            status.addError(kUnnamedCamerasError);
            widgets->showStatus(status);
            return;
        }
    }
    client->apply(configuredNames, BtGlobalExceptionHandler);
    if (!widgets->showStatus(BtGlobalExceptionHandler))
        close();
}

void CameraEditorWindow::Controller::close() { widgets->close(); }

BtStr CameraEditorWindow::Controller::lineText(int index) const {
    const BtStr& name = configuredNames[index];
    // Both prefixes are two characters long. An unavailable first camera named A reads "U Camera 1
    // (A)", assuming A prints unchanged; a nameless third one reads "  Camera 3".
    BtStr text = isUnavailable(name) ? "U " : "  ";
    text.appendFormat("Camera %d", index + 1);
    if (!name.isNull()) {
        text.append(" (");
        text.append(BhDovraProtocol::printableName(name).cStr());
        text.append(")");
    }
    return text;
}

bool CameraEditorWindow::Controller::isUnavailable(const BtStr& name) const {
    if (availableNames.isNull || name.isNull())
        return false;
    const BtDArray<BtStr>& available = availableNames.value;
    for (int i = 0; i < available.size; ++i) {
        if (available[i] == name)
            return false;
    }
    return true;
}

BtDArray<CameraEditorWindow::ConfiguredCameraListEntry> CameraEditorWindow::Controller::configuredEntries() const {
    BtDArray<ConfiguredCameraListEntry> entries;
    entries.resize(configuredNames.size);
    for (int i = 0; i < configuredNames.size; ++i) {
        entries[i].unavailable = isUnavailable(configuredNames[i]);
        entries[i].text = lineText(i);
    }
    return entries;
}

void CameraEditorWindow::Controller::rewriteConfiguredList() { widgets->setConfiguredEntries(configuredEntries()); }

void CameraEditorWindow::Controller::refreshAvailableList() {
    availableIndex.setSize(0);
    BtDArray<BtStr> lines;
    if (!availableNames.isNull) {
        const BtDArray<BtStr>& available = availableNames.value;
        for (int i = 0; i < available.size; ++i) {
            if (isConfigured(available[i]))
                continue;
            availableIndex.append(i);
            lines.append(BhDovraProtocol::printableName(available[i]));
        }
    }
    widgets->setAvailableNames(lines);
}

bool CameraEditorWindow::Controller::isConfigured(const BtStr& name) const {
    for (int i = 0; i < configuredNames.size; ++i) {
        if (configuredNames[i] == name)
            return true;
    }
    return false;
}

CameraEditorWindow::~CameraEditorWindow() = default;

void CameraEditorWindow::setClient(Client* client) {
    // The old controller detaches its listeners before a new one registers; for a null client this
    // is all that happens.
    editController.reset();
    if (client != nullptr)
        editController = std::make_unique<Controller>(client, widgets());
}

void CameraEditorWindow::reset() {
    if (editController != nullptr)
        editController->reset();
}
