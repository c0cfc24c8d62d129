// ReleaseNotes: the release notes the "Changes" dialog shows.
#include "app/VersionDialogs.h"

// Hands out one fixed, read-only text: the release notes as a single null-terminated string, with
// the newest release at the top and older ones below it. The function takes no input, reads no
// file and cannot fail, so a caller gets the full text whatever state the program or its workspace
// is in. The characters are part of the program itself, so the pointer stays valid until the
// program ends, and the caller must neither free it nor write through it. Changing the notes
// therefore means editing the literal and building again; a new release goes in at the front to
// keep the order.
const char* rigvistaReleaseNotes() {
    // The raw literal ends only at a closing parenthesis followed directly by notes and a double
    // quote, so that sequence must not occur in the text. The delimiter word is needed: the entry
    // on placeholder hosts has a closing parenthesis right before a double quote, which would end
    // a raw literal without one. Nothing is escaped, so \x1b in the notes is four visible
    // characters, not one control byte. Line breaks and leading spaces belong to the string:
    // indenting the text like code would shift what is shown, and the first heading follows the
    // opening parenthesis directly so that no empty line comes first.
    static const char* const notes = R"notes(Release 0.26.0                                              2026-12-26
    - Return and keypad Enter press the button or switch the toggle
      that has the keyboard focus, in the main window and in every
      dialog; Space still switches scan mode in the main window.
    - Tab and Shift+Tab reach every control of the window, the two
      Restore buttons and both arrows of each pair included, and the
      camera view shows when it has the keyboard focus with a dark
      frame.
    - Every box and dialog takes the keyboard focus when it opens, with
      or without a window manager, also the error box that opens over
      the host list; when it closes, the focus is back on the control
      that had it.
    - In the camera settings window, Up and Down choose a setting, Tab
      leaves the table, and the table shows when it has the focus.
    - A mode switch that a host refuses now shows the hosts not
      connected, with a grey view, instead of a stopped picture that
      looks live, and leaves no stream open that nothing reads.
      Switching mode again, after a refused switch or a stream that
      ended on an error, starts the hosts again.
    - A refused realtime or live-feature start names the host in its
      first line, with "Unable to start realtime connection." or
      "Unable to start live feature connection." under it.
    - rigvista installs as a Debian package (cpack -G DEB in the build
      directory, then apt-get install ./rigvista_<version>_<arch>.deb),
      or with cmake --install under any prefix. It shows in the
      desktop's menu under Science with its own icon, and has manual
      pages: man rigvista and man rigvista-simhost. The simulated
      acquisition host is installed as rigvista-simhost.
    - When the stream ends on an error while the program's own warning
      box stands, that box turns into the error at once, with the
      warning kept under Show Details.
    - A host that sends more frames than a camera makes while the
      picture stays current is told so ("...the extra frames are passed
      over."); "the picture falls behind" is said only when it does.
    - On a busy computer, the warning that names a late host shows
      while the picture still runs.

Release 0.25.0                                              2026-12-25
    - A host that sends its frames late is named in the first warning,
      with how late its frames come, instead of the program being
      blamed; "Error synchronizing hosts" names only the hosts that fell
      out of step.
    - A host that floods frames beyond all reading is named within a
      few seconds also while other hosts stream beside it, and the other
      hosts' pictures stay current.
    - A box opened while the studio streams (the version box by Alt+V,
      or any other dialog) no longer stops the picture: the timecode and
      the cameras stay current under it.
    - Warnings and errors of the update (a host that floods, the picture
      falling behind, masks a host could not send after auto-masking)
      no longer freeze the picture they tell of, and never open over
      another box: they wait until it is closed.
    - When connecting fails, the host label names the hosts while the
      error is shown, not only after it is closed.
    - When a host cannot give its thresholds while connecting, the error
      names that host first ("Error getting thresholds from host ...");
      a host that refuses the cameras asked of it in live-feature mode is
      named once, not twice.
    - The menus open from the keyboard with Alt and their underlined
      letter (Alt+F, Alt+A, Alt+T, Alt+H), also when Alt is let go
      before the letter; the arrow keys then lead to View and Help, and
      Escape closes the menu. Alt+V and Alt+C still show the version and
      the release notes.
    - The camera settings window's Close button works the first time,
      also under window managers that move the window into the screen.
    - In the overview, the camera under the pointer is always labelled:
      its number, and as much of its name as fits, cut with "...". Where
      the cells are small (hundreds of cameras), the label is shown on
      black over the neighbouring cells and kept inside the view.
    - The camera editor's search finds cameras whose names are longer
      than 255 bytes; their names are shown cut and go back to the host
      whole.
    - Starting rigvista with a host text it cannot read (",,,",
      "127.0.0.1:abc", "0#") opens the window, shows why in a box and
      opens the host list with the text selected to be corrected. The
      text is never saved to acquirehosts.dat; the reasons still go to
      the error stream. Unknown options such as -x still end the program.

Release 0.24.0                                              2026-12-25
    - In scan mode a host that sends frames faster than the others no
      longer puts the picture behind: every host's cameras and the
      timecode show its newest frame, and the frames it sent in excess
      are skipped.
    - After the program was busy (auto-masking, a slow draw, a covered
      window), the next frame shown is the hosts' newest, never a run
      through old frames.
    - When the window cannot show frames as fast as the hosts send them,
      a warning says so once, with how long showing a frame takes and
      how many cameras and circles it shows.
    - Cameras and settings whose names are longer than 255 bytes now
      work: the whole name goes back to the host, and only titles,
      tables and labels show it shortened.
    - When a host refuses the wanted cameras or its thresholds, or hosts
      fall out of step, the message's first line names the host or
      hosts.
    - The host label names every host, wrapped into lines, also after a
      connect that failed; placeholder hosts (given as "2#host") are
      marked "(placeholder)".
    - With only placeholder hosts, the timecode reads "--:--:--:--
      (placeholder hosts only)".
    - In live-feature mode, the buttons of cameras whose host sends
      nothing go back to their normal colour; scan mode brings the glob
      colours back.
    - Imported rectangular masks have their corners put in order and are
      held to the camera's image, so the host no longer refuses them.
    - Under a window manager the main window opens inside the room it
      leaves: the title bar stays on the screen and the threshold row and
      Settings... stay above a task bar, with any number of cameras; the
      window asks for no place of its own unless -geometry gives one.
    - With hundreds of cameras the window still fits its screen: the
      camera buttons fill the window's width and, where they still do
      not fit, scroll; the button of the camera chosen by key or in the
      overview is scrolled into view, and the camera view keeps at least
      40% of the window's height.
    - The overview of all cameras draws hundreds of cameras and thousands
      of globs several times faster, and masks, once set, no longer slow
      each frame down.
    - In the overview of many cameras every glob shows, as one pixel
      where it is smaller than a pixel; a camera's label that does not
      fit its cell is left out instead of hiding its globs.
    - Camera and setting names with accented letters show as the host
      wrote them, in the windows and in the overview's labels; names with
      control characters or bytes that are not UTF-8 show escaped (\x1b).
    - A preset name the name field cannot show appears escaped and is
      kept as it was.
    - The settings window's value field is wide enough for the whole
      value, for large ranges and many decimals too.
    - Auto Mask All gathers its 60 frames in about a second however many
      cameras the overview draws (a studio of 512 cameras waited seven
      seconds or more), and the window stays responsive while it runs.

Release 0.23.0                                              2026-12-25
    - On small screens (1024x768) the main window fits: the bottom
      panel's controls move into a second band when they do not fit side
      by side, the camera buttons keep one row per 20 cameras, and the
      camera view keeps at least a quarter of the screen's height.
    - After typing a threshold, Return, Tab or a click elsewhere gives
      Left, Right, Space and BackSpace back to the hot keys; Return also
      sends the value.
    - Camera buttons never take the keyboard focus, so no focus frame
      stands on a camera that is not selected.
    - Keys typed while the program switches modes or cameras are all
      carried out afterwards, on the camera chosen by then.
    - A mask dragged right after opening a camera from the overview lands
      where it was drawn.
    - While no connection stands, the threshold, the presets, Settings...
      and the mask buttons cannot be used, the timecode, the glob count
      and the camera colours are cleared, and the camera view is emptied.
    - After Cancel in the host list, the host label still names the
      hosts, followed by " [not connected]".
    - When an auto-masking run ends, the watch cursor shows while the
      masks are written and the hosts reconnect, and a warning is shown
      at once, naming the host.
    - Xt's standard options (-display, -geometry, -xrm, -name, -title,
      -iconic, -fg, -bg and the others) work; only an option that neither
      Xt nor rigvista knows is refused.
    - A host text that names no host (such as 2# or :4000), or cannot be
      read, is refused with its reason before any window opens, on the
      command line and in the host entry dialog.
    - Control characters and bytes that are not UTF-8 from files and
      hosts appear escaped (e.g. \x0a) and cut to a readable length in
      messages, in the host list and on the error stream.
    - A camera setting's scale stays inside the setting's range at every
      precision, its ends give the range's ends exactly, and clicks in
      its trough always move it; changes for "All Cameras" reach each
      camera inside that camera's own range.
    - A host with a camera or setting name over 255 bytes, or more than
      256 settings on a camera, connects: the name is cut or the extra
      settings left out, with one warning per camera.
    - Masks can be exported when camera names contain "-" or "."; those
      cameras are written unnamed and matched by position on import,
      with one warning naming them.
    - A host that sends frames very fast no longer makes the picture fall
      ever further behind: the picture shows the newest frame, and a host
      that sends more than can be read is named in a warning, once.
    - Setting the computer's clock forward or back no longer drops a
      connected host, nor stops the program noticing a silent one.
    - Hosts whose replies arrive in small pieces connect instead of
      failing with "Failed to get camera count ... Invalid response", and
      in live-feature mode the timecode keeps running on slow or uneven
      connections.

Release 0.22.2                                              2026-12-19
    - A threshold outside 0 to 255 in the presets file now costs only that
      preset's thresholds: a warning names the preset, every other preset
      loads as written and in its own slot, and the file is kept as it is
      until you save.
    - The File menu's two file dialogs each keep their own pattern and
      directory history; proposing a new file name no longer resets the
      filter to "*".
    - The camera settings window shows ten rows across its width, every
      setting name whole.
    - Numbers typed into multi-line fields are checked and explained like
      those in single-line fields.
    - Rebinding a hot key keeps its button's turn: of two buttons on one
      key, the first one bound still reacts.
    - A combo box emptied of all its entries takes whole names again once
      entries come back.
    - The file dialog's sort toggles stay readable under light colour
      schemes.
    - A frame of 64 cameras is auto-masked well inside the 10 ms update.
    - The live view draws the same picture with far less work per frame.
    - Leaving the program during a prune run gives the hosts back the
      circles the run had cleared.
    - Mask actions on hosts that take no masks, clearing included, are
      refused alike.
    - A gamma resource of 0, below 0 or not a number no longer breaks the
      grey ramp of colour-index drawing.
    - A live-feature message of a refused length ends that connection;
      nothing behind it is taken for a frame.

Release 0.22.1                                              2026-12-19
    - A question or message box answered while the update cycle runs
      closes at once, not at the next X event.
    - Events arriving while the view waits for an expose are no longer
      kept waiting by a due update tick.
    - Help > On Version... (Alt+V) and Help > On Changes... (Alt+C) show
      the version and these release notes over the main window.
    - The main window's bottom band lines up with the GL area, 15 pixels
      from each edge.
    - A table's button column follows your selection under every selection
      policy.
    - Auto-masking grows and adds circles with less work per glob, so busy
      cameras keep up with their frames.
    - Checked end to end against the simulated host: a camera picked in
      the overview, masks drawn, exported and imported again.

Release 0.22.0                                              2026-12-19
    - rigvista runs: it reads its command line, checks the workspace,
      reads the presets and connects to the command-line host or to the
      host list.
    - make run opens it connected to a simulated host, with a workspace of
      its own under build/run-workspace.
    - A scan start shows every camera in the grid at once, before its
      first frame arrives.
    - Live images are received without taking new memory for each frame.
    - Restoring a preset in scan mode over hosts that answer no settings
      requests is refused and sends nothing.
    - Selecting a camera that has no toggle does nothing.
    - Reading the presets reports only its own problems, not one left over
      from before.

Release 0.21.9                                              2026-12-19
    - Tables fill, sort and select as fast as the bare matrix they are
      built on, at 10,000 rows too.
    - Deselecting a few rows of a large table no longer clears it all.
    - Settings sent to the hosts are written with less work per number.

Release 0.21.8                                              2026-12-19
    - File > Open Thresholds and Save Thresholds As, and importing,
      exporting and clearing all rectangular masks, through file dialogs
      that open in the workspace's thresholds and masks directories.
    - Saving proposes default.thr or default.msk until a file has been
      read.
    - File-selection dialog: directory history, typed filter paths,
      directories and files side by side sorted by name or time, files
      hidden per directory, and new directories.
    - A missing directory is made only when you answer Yes.

Release 0.21.7                                              2026-12-19
    - Tables: rows of text, picture and toggle cells, a heading whose
      clicks sort, row selection, a title bar, a button column with move
      arrows and a tool tip per cell.
    - Host list and host entry dialogs: hosts are edited in a working copy
      that becomes the host list, and is saved, only when a connection
      from it succeeds.
    - The camera settings window: the settings table, the Apply To menu
      and the value scale in a window of its own beside the main one.

Release 0.21.6                                              2026-12-19
    - The main window's GL area shows the camera view; the mouse draws and
      selects masks and opens a camera from the overview.
    - Alt with the middle or right button pans or zooms the view; moving
      over the overview highlights the camera under the pointer.
    - In colour-map mode the view gets a private colormap with red, blue
      and a gamma-corrected grey ramp.

Release 0.21.5                                              2026-12-19
    - Camera configuration editor: configured and available cameras side
      by side; cameras are added and removed, and the edited list becomes
      the hosts' default cameras.
    - The GL widget redraws on expose and on a timer, takes keyboard focus
      and grabs images; without colour-index visuals it draws in RGBA and
      says so.
    - Combo box, split pane and list dialog for the windows to come.
    - The simulated host can log every command it receives and every
      change it makes.

Release 0.21.4                                              2026-12-19
    - The main window: its menus, camera toggles and hot keys, and its
      actions for leaving, views and modes, camera stepping, threshold
      steps, presets and the mask buttons.
    - F1 to F12 pick cameras, Up and Down change the threshold, Space
      switches scan mode, Ctrl+O the overview, Ctrl+E leaves.
    - Keypad minus and plus step through the cameras, Ctrl+R resets the
      view and BackSpace deletes the selected mask.
    - Text fields keep Left, Right, BackSpace and Space while they have
      the focus.

Release 0.21.3                                              2026-12-19
    - A connection whose hosts have no cameras selects none and keeps
      running.
    - Masks exported from one studio's cameras are imported into another's
      by camera name.
    - Long lists fill, select by pattern and delete much faster.

Release 0.21.2                                              2026-12-19
    - Scale with a text field: one number on a slider and in a field,
      whole or with fixed decimals, taken on Return or on leaving the
      field.
    - Masks are dragged, added, selected and deleted in the single-camera
      view.
    - Auto-masking starts with circles of 2.5 that grow to 5.0; every
      start resets each camera's pan and zoom.
    - Writing circular masks connects only the hosts that take them.
    - A scan start that a vanished host cannot finish fails with the
      reason and closes the hosts.

Release 0.21.1                                              2026-12-19
    - A host text may announce at most 1024 cameras for a disabled host.
    - An initialisation that fails leaves no camera counted, on any host.

Release 0.21.0                                              2026-12-19
    - Lists: entries stay in step with their items through insertion,
      deletion, replacement and moves; title bar, buttons that follow the
      selection, move arrows, item help and wheel scrolling.
    - Selection by pattern, without regard to case.
    - The camera view draws the live picture, segments, circles, masks and
      glob shapes, or a white cross for a disabled frame.

Release 0.20.3                                              2026-12-19
    - Masks files are read, written and matched to the connected cameras,
      by name first and then in order; cameras whose masks are unknown are
      named in a warning.
    - At start-up the program connects to the command-line host, or to the
      only host of the host file.
    - The main window's controller shows timecode, glob counts, camera
      colours and the host label every update.
    - An acquisition-host file that exists but cannot be read is reported
      and not overwritten at exit.

Release 0.20.2                                              2026-12-19
    - Live segments join into globs with shapes from their moments, judged
      with the hosts' pixel aspect.
    - Rectangular masks go to the camera's host in either mode; clearing
      and auto-masking write the hosts' circles and restart the stream.
    - A prune run that ends early gives back the circles it started from.
    - A host's reply must arrive whole within its wait; a silent host can
      no longer hold the program.

Release 0.20.1                                              2026-12-19
    - Workspace check: a missing data directory is offered for creation
      and made only on Create Workspace.
    - Scan-mode frames are received in a few large reads, so the next
      frame is read at once.

Release 0.20.0                                              2026-12-19
    - Dialogs with standard button rows; Esc answers Cancel or Close.
    - Error, warning and information boxes, and questions with two, three
      or four answers.
    - Number fields explain wrong input in an error box.
    - The status display shows the newest problem first, older ones behind
      Show Details.
    - Text-entry dialog: typing replaces the shown value, Return is OK.

Release 0.19.3                                              2026-12-19
    - Auto-masking finds the nearest circle faster, so many globs per
      camera cost little.
    - The short-cut log and text-field focus lines appear only with
      -debug.

Release 0.19.2                                              2026-12-19
    - No host can hold the program: a reply must arrive whole within its
      wait, a stream frame within the stream limit.
    - One update reads at most 16 frames of a host.
    - Short-cut keys: each function has a default and a current key, kept
      in step with the buttons it presses, and withdrawn while a text
      field has the focus.
    - The short-cut file saves and loads the keys by function.

Release 0.19.1                                              2026-12-19
    - Text in the GL view with the built-in Liberation fonts or with X
      core fonts.
    - Camera grid: cells laid out for least waste, with separators, labels
      and highlight outlines; the cell under a point is found.
    - GL views clear with background images and nest their drawing.

Release 0.19.0                                              2026-12-19
    - Option menus, bubble help after the pointer rests 900 ms, and evenly
      spaced button rows.
    - Title bars carry their buttons lined up from the right.
    - Hot keys work as menu accelerators or key grabs, whatever the lock
      keys.

Release 0.18.1                                              2026-12-19
    - Saving through a symbolic link writes its target and keeps the link;
      a loop of links is refused.
    - The log refuses a file someone else planted at its path.
    - Directory history keeps only entries that read back as written.

Release 0.18.0                                              2026-12-19
    - Camera images fit the view with their aspect kept, with pan and zoom
      per camera.
    - Globs and masks are placed on the image through each camera's image
      region.
    - Auto-maskers grow, add and prune circles around stray reflections.

Release 0.17.0                                              2026-12-19
    - Image files are read and written through plug-ins, the IFF reader,
      libtiff and ImageMagick, sizes checked before memory is taken.
    - Tiled IFF images, raw and run-length encoded, 8 and 16 bits.
    - Camera images can be gamma-corrected.

Release 0.16.0                                              2026-12-19
    - Camera system: connects to the hosts of a host text, streams in scan
      or live-feature mode and keeps masks, settings, states and glob
      counts per camera.
    - Hosts that close, stall or restart are survived; tested end to end
      against the simulated host.
    - A live-feature start that a vanished host cannot take fails with the
      reason.

Release 0.15.0                                              2026-12-19
    - GL drawing goes through one thin layer; GL errors are reported one
      line each.
    - Pixel rectangles are read back and drawn again; overlay drawables
      are drawn in window pixels.

Release 0.14.0                                              2026-12-19
    - Thresholds files (*.thr) and the threshold presets file are read and
      written, saved through a temporary file.
    - A thresholds file holds values from 0 to 255; a file with others is
      refused.
    - A presets file that could not be read is kept as a .bak copy by the
      first save.

Release 0.13.1                                              2026-12-19
    - A host that announces more than 1024 cameras fails to connect, with
      a message naming the count.
    - Unknown messages from a host are shown shortened to their first 200
      bytes and their length.

Release 0.13.0                                              2026-12-19
    - The windows' building blocks over Motif: resources, colours, event
      pumping and modal waits.
    - X and Xt errors end the program with a report.

Release 0.12.0                                              2026-12-19
    - Widget names follow from their labels; a label's "&" marks its
      mnemonic.
    - Every file is saved through one safe replacement.

Release 0.11.3                                              2026-12-19
    - Reading camera settings fails only on a host's own error, not one an
      earlier host left behind.

Release 0.11.2                                              2026-12-19
    - The camera finder never contacts a placeholder host.
    - Directory history expands entries as paths, so they read back as
      written.
    - The simulated host drops out-of-range threshold settings and masks
      mirrored camera regions.

Release 0.11.1                                              2026-12-19
    - The stream clients are tested against the simulated host, which
      keeps no images that nobody watches.
    - Timecodes without a frame rate stay unchanged when frames are added.

Release 0.11.0                                              2026-12-19
    - A simulated acquisition host on 127.0.0.1 for tests and
      demonstrations, with cameras, thresholds, settings and masks of its
      own and misbehaviour on request.

Release 0.10.0                                              2026-12-19
    - Scan mode receives the glob frames of all cameras from the hosts.
    - Live-feature mode receives the selected camera's segments and, on
      request, its image.

Release 0.9.1                                               2026-12-19
    - Sending to a host resumes after a signal interrupts it.
    - Byte commands and default-camera changes are not cut short by an
      older error.

Release 0.9.0                                               2026-12-19
    - Host operations: thresholds, circular masks, camera settings of all
      hosts, and the finder of available cameras.

Release 0.8.0                                               2026-12-19
    - The log file /var/tmp/default.log; beyond 100000 bytes it moves to
      default.last_log and starts again.
    - Directory history and per-directory hidden files.

Release 0.7.0                                               2026-12-19
    - Acquisition-host lists are read from and written to
      acquirehosts.dat.
    - Camera-masks files (*.msk) are read and written.

Release 0.6.0                                               2026-12-19
    - Host texts such as 2#hostA:4001,hostB name the hosts to connect to;
      each host is asked for its cameras and thresholds.

Release 0.5.0                                               2026-12-19
    - The acquisition hosts' protocol: commands, replies, camera settings
      and stream messages.
    - A settings value that cannot be read fails the object that holds it,
      so no half-read settings are kept.

Release 0.4.0                                               2026-12-18
    - Camera settings travel as JSON, read and written alike.

Release 0.3.1                                               2026-12-18
    - Timecodes and frame rates, colours and the 512 x 440 glob space of a
      camera image.

Release 0.3.0                                               2026-12-18
    - The workspace comes from ORVIK_DIR and ORVIK_DATA_DIR, with defaults
      under Documents/orvik.
    - Names match with the wildcards * and ?.

Release 0.2.1                                               2026-12-18
    - Connections to the hosts over TCP.

Release 0.2.0                                               2026-12-18
    - Problems are collected as errors and warnings and shown together,
      newest first.
    - Typed numbers are checked and a wrong one named with its field.

Release 0.1.1                                               2026-12-18
    - Timers and the clock that the update cycle will run on.

Release 0.1.0                                               2026-12-18
    - The first build: make check installs what it needs, builds the
      program and runs its tests.
)notes";
    // Every call returns the same address, never null, and copies nothing, so calling again costs
    // no memory and needs no release. The string ends with a line break, because the closing
    // delimiter stands on a line of its own; code that appends to the text or counts its lines has
    // to allow for it.
    return notes;
}
