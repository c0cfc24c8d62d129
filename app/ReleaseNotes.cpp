// ReleaseNotes: the release notes the "Changes" dialog shows.
#include "app/VersionDialogs.h"

const char* rigvistaReleaseNotes() {
    static const char* const notes = R"notes(Release 0.22.2                                              2026-12-19
    - rigvista runs: it reads its command line, checks its workspace,
      connects to the command-line host or the host list and runs its 10 ms
      update cycle; make run opens it against a simulated host.
    - File menu: thresholds opened and saved, rectangular masks imported,
      exported and cleared through file-selection dialogs.
    - A question or message box answered while the update cycle runs closes
      at once.
    - The version box (Help > On Version..., Alt+V, and -v on the command
      line) and these release notes (Help > On Changes..., Alt+C) are built
      into the program.
    - Tables: rows of text, picture and toggle cells over the Xbae matrix, a
      heading whose clicks sort, row selection by policy, a title bar, a
      button column with move arrows and a tool tip per cell.
    - The main window's GL area shows the camera view; the mouse draws and
      selects masks, opens a camera from the overview, and pans or zooms
      with Alt and the middle or right button.
    - Host list and host entry dialogs: hosts are edited in a working copy
      that becomes the host list only when a connection from it succeeds.
    - The camera settings window: the settings table, the Apply To menu and
      the value scale in a modeless dialog.
    - File-selection dialog: directory history, typed filter paths,
      directories and files side by side sorted by name or time, files
      hidden per directory, and new directories.

Release 0.22.1                                              2026-12-19
    - The main window: its widget tree, menus, camera toggles and hot keys
      under the application class, and its actions for leaving, views and
      modes, camera stepping, threshold steps, presets and the mask buttons.
    - Camera configuration editor: configured and available cameras side by
      side; cameras are added and removed, and the edited list becomes the
      hosts' default cameras.
    - The GL widget: a Motif GL drawing area with its GLX context, redraws
      on expose and on a timer, input, keyboard focus and image grabs.
    - Combo box: a text field with a drop-down list, chosen from by click,
      Return, Up and Down.
    - Split pane: two parts divided by a sash that is dragged with mouse
      button 1; a guide line follows the pointer and the border moves on
      release. Resizes go to the right part, or to the left where asked.
    - List dialog: a resizable dialog holding one list, above an optional
      area for more widgets and a separator; hiding it also hides the list's
      open pattern dialog.
    - The simulated host can log every command it receives and every change
      it makes.

Release 0.22.0                                              2026-12-19
    - Masks files are read, written and matched to the connected cameras, by
      name first and then in order; cameras whose masks are unknown are
      named in a warning.
    - The main window's controller connects at start-up to the command-line
      host or the file's only host, runs the update with one timer chain,
      shows timecode, glob counts, camera colours and the host label, and
      decides camera selection, thresholds, modes and the mask buttons.
    - An acquisition-host file that exists but cannot be read is reported
      and not overwritten at exit.

Release 0.21.1                                              2026-12-19
    - The concrete camera system: display data, stream clients and
      auto-maskers (circles of 2.5 growing to 5.0) behind the camera system
      base, and one view state per camera whose pan and zoom every start
      resets.
    - Masks are dragged, added, selected and deleted in the single-camera
      view.
    - Scale with a text field: one number on a slider and in a field,
      integer or with fixed decimals, taken on Return or on leaving the
      field.

Release 0.21.0                                              2026-12-19
    - Lists: every entry carries an item pointer kept in step through
      insertion, deletion, replacement and moves; the list control has a
      title bar, buttons that follow the selection, a move button of two
      arrows, item help and wheel scrolling.
    - Selection by pattern matches without regard to case, with escapes and
      character classes intact.

Release 0.20.1                                              2026-12-19
    - Camera display data: live segments join into 8-connected globs with
      shapes from their moments, judged with the hosts' pixel aspect.
    - Rectangular masks go to the camera's host in either mode; clearing and
      auto-mask runs write the hosts' circles and restart the stream.
    - The camera view draws the live picture, segments, circles, masks and
      glob shapes, or a white cross for a disabled frame; the overview draws
      one labelled cell per camera.

Release 0.20.0                                              2026-12-19
    - Dialogs: the dialog base with its shell and forms, modal runs and one
      button state, standard button rows with Esc on Cancel or Close.
    - Error, warning and information boxes, and questions with two, three or
      four answers.
    - Text fields with int, float and hexadecimal input, the status display
      and exception dialog, and the text-entry dialog.
    - Workspace check: a missing data directory is offered for creation and
      made only on Create Workspace.

Release 0.19.1                                              2026-12-19
    - GL drawing areas over GLX: nested drawing across areas, saved
      contexts, clearing with background images.
    - Text in GL with the built-in Liberation fonts or with X core fonts.
    - Camera grid: cells laid out for least waste, drawn with separators,
      labels and highlight outlines; the cell under a point is found.

Release 0.19.0                                              2026-12-19
    - Option menus, bubble help after the pointer rests 900 ms, evenly
      spaced forms, row buttons and title toggles.
    - Hot keys as menu accelerators or key grabs on the top-level shell for
      every lock-key combination; the key-name table.
    - Short-cut registry and short-cut file; keys are withdrawn while a text
      field has the focus.

Release 0.18.0                                              2026-12-19
    - Image view: camera images letterboxed into the GL view with per-camera
      pan and zoom; points map between image, window and glob coordinates.
    - Glob positions convert between glob space and image pixels;
      auto-maskers grow, add and prune circles through a grid of circle
      centres.

Release 0.17.0                                              2026-12-19
    - Image files are read and written through plug-ins, the IFF reader,
      libtiff and ImageMagick, chosen by extension, with sizes bounded
      before allocation.
    - Tiled IFF images, raw and run-length encoded, 8 and 16 bits.
    - Camera images can be gamma-corrected through one 256-entry table.

Release 0.16.0                                              2026-12-19
    - Camera system base: connects to the hosts of a host text, starts and
      restarts scan or live-feature streaming, switches modes and keeps
      masks, settings, states and glob counts per camera.
    - Tested end to end against the simulated host: mode switches,
      thresholds, settings, camera search, default cameras, and hosts that
      close, stall or restart.

Release 0.15.0                                              2026-12-19
    - GL drawing goes through one thin layer: matrix modes with a model-view
      stack deeper than GL's, colours, blending, viewport and state
      switches; GL errors are reported one line each.
    - Pixel rectangles are read back from the frame buffer and drawn again;
      overlay drawables are drawn in window pixels.

Release 0.14.0                                              2026-12-19
    - Thresholds files and the threshold presets file are read and written,
      saved through a temporary file; presets that could not be read are
      kept aside by the first save.

Release 0.13.0                                              2026-12-19
    - Widget toolkit over Motif: argument lists, compound strings,
      resources, colours, widget utilities, event pumping and a modal wait
      that ends when its widget goes.
    - X and Xt errors end the program with a report.
    - Widget names follow from labels, and labels split out their mnemonic.

Release 0.12.0                                              2026-12-19
    - No host can hold the client: a reply must arrive whole within its wait
      and a stream frame within the stream limit; a poll reads at most 16
      frames of a host.
    - A host that announces more than 1024 cameras fails initialisation with
      a message naming the count.
    - Unknown messages from a host are echoed as their first 200 bytes and
      their length.

Release 0.11.0                                              2026-12-19
    - The acquisition host's half of the protocol, and a simulated
      acquisition host on 127.0.0.1 for tests and demonstrations, with
      cameras, thresholds, settings and masks of its own and misbehaviour on
      request.

Release 0.10.0                                              2026-12-19
    - Realtime and live-feature stream clients; realtime frames are received
      into each host's buffer and decoded there in place.

Release 0.9.0                                               2026-12-19
    - Host operations: byte commands, circular masks on the hosts, camera
      settings of all hosts, and the available-camera finder, which never
      contacts a placeholder host.

Release 0.8.0                                               2026-12-19
    - Log file, directory history, directory configuration, directory
      listing, and the search for applications and scripts.
    - The log refuses a file at its path that another user owns or that has
      a second name.

Release 0.7.0                                               2026-12-19
    - Data-file headers and the tagged text format; acquisition-host lists
      and their file; camera-masks files.
    - Files are saved through a temporary file that replaces the old one;
      saving through a symbolic link writes its target.

Release 0.6.0                                               2026-12-19
    - Host sets: host records and host texts, connecting and initialising
      the hosts, thresholds and wanted cameras.

Release 0.5.0                                               2026-12-19
    - The camera-server protocol: framing, commands and replies, camera
      settings, circular-mask blocks, camera assignment and stream messages.

Release 0.4.0                                               2026-12-18
    - JSON reader, value tree and writer; a value that cannot be skipped
      fails the enclosing object or array.

Release 0.3.0                                               2026-12-18
    - File and path utilities, the environment and the workspace's directory
      layout, and name matching.
    - Glob image regions, lens model, random numbers, colours, timecodes and
      frame rates, value scanners and matrices.

Release 0.2.0                                               2026-12-18
    - Operating-system wrappers, select wrapper, clock, timed events and
      calendar dates.
    - TCP sockets and the socket object.

Release 0.1.0                                               2026-12-18
    - The base toolkit: the shared copy-on-write string, status reporting,
      streams, string numbers and wrapping, text validation, arrays, lists
      and function objects.
)notes";
    return notes;
}
