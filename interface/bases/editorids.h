#pragma once
// The main editors, the side editors and the workspaces by name. The values
// are the ids the controller keys them by, which the stored interface state,
// the presets and the scripts know too, so they never change.

namespace MainEditor {
enum Id : int {
    Definitions = 0,
    Sprites = 1,
    Animations = 2,
    Commands = 3,
    States = 4,
    Sounds = 5,
    ReferenceDocs = 6,
    None = 8, // no main editor is current
};
} // namespace MainEditor

namespace SideEditor {
enum Id : int {
    Organizer = 0,
    Palettes = 1,
    Thumbnails = 2,
    None = 3, // the right panel shows no side editor
};
} // namespace SideEditor

namespace Workspace {
enum Id : int {
    Text = 0,
    Canvas = 1,
    Browser = 2,
    None = 3, // no workspace is shown
};
} // namespace Workspace
