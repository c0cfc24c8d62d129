// BtTerminal: running a shell command in a terminal window in the background.
#include "toolkit/BtTerminal.h"

#include <cstdlib>

#include "toolkit/BtProcess.h"
#include "toolkit/BtReport.h"
#include "toolkit/BtStr.h"

namespace {

// How one terminal program is told the window title and name and the command to run.
struct Terminal {
    const char* program;
    const char* titleOption;
    const char* nameOption;
};

constexpr Terminal kKonsole = {"konsole", "--title", "--name"};
constexpr Terminal kRxvt = {"rxvt", "-title", "-n"};

void appendQuotedOption(BtStr& text, const char* option, const char* value) {
    text.append(option);
    text.append(" \"");
    text.append(value);
    text.append("\" ");
}

}  // namespace

void BtRunInTerminal(const char* command, const char* title, const char* name) {
    const Terminal* terminal = nullptr;
    if (BtFindInPath(kKonsole.program, nullptr))
        terminal = &kKonsole;
    else if (BtFindInPath(kRxvt.program, nullptr))
        terminal = &kRxvt;
    if (terminal == nullptr) {
        BtReportGlobalError(
            "Unable to execute terminal program.  Supported terminals are konsole and rxvt.");
        return;
    }
    const char* shellCommand = command != nullptr ? command : "";
    // Built by appending rather than formatting, so a long command is never cut.
    BtStr text(terminal->program);
    text.append(" ");
    if (title != nullptr)
        appendQuotedOption(text, terminal->titleOption, title);
    if (name != nullptr)
        appendQuotedOption(text, terminal->nameOption, name);
    text.append("-e sh -c '");
    text.append(shellCommand);
    text.append(";echo \"Command COMPLETE\";read dummy_read_var' &");
    if (std::system(text.cStr()) == -1)
        BtReportGlobalError("Unable to execute command \"%s\".", shellCommand);
}
