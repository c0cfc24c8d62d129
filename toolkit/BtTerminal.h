// BtTerminal: running a shell command in a terminal window in the background.
#pragma once

/// Runs command in a new terminal window in the background: konsole when BtFindInPath finds it,
/// else rxvt; with neither, "Unable to execute terminal program.  Supported terminals are konsole
/// and rxvt." goes to the process-wide handler and nothing runs. The shell text passed to
/// system() is "konsole " (or "rxvt "), then --title "<title>" (rxvt: -title) when a title is
/// given, --name "<name>" (rxvt: -n) when a name is given, then
/// -e sh -c '<command>;echo "Command COMPLETE";read dummy_read_var' &
/// so the window waits for Enter after the command. Title and name are put between double quotes
/// and the command between single quotes as they are: callers give them without such quotes.
/// When system() fails, "Unable to execute command \"<command>\"." goes to the process-wide
/// handler.
void BtRunInTerminal(const char* command, const char* title, const char* name);
