#pragma once
// What the offset viewer and the throw creator share around their two-layer
// preview: the host widget with the configured background and crosshairs,
// the screen resolutions of their "res" lists, a character's own scale and
// local coordinate space, and the dialog size for a resolution.

#include <QPointF>
#include <QSize>

class QDialog;
class QProject;
class QSprOffRender;
class QWidget;

// The host of the renderer (OpenGL when "use_opengl" is set and the platform
// can show it), expanding both ways, with the colour set's "back_start" and
// "back_end", the background and the crosshair settings applied.
QWidget* createWizardPreview(QSprOffRender* renderer, QWidget* parent);

// The resolution of an entry of a "res" list; any other index is 320 x 240.
QSize wizardResolution(int index);

// The [Size] xscale and yscale of the project's state files (1.0 where none
// sets them; the last state file that sets one wins; text that is not a
// number reads as 0).
QPointF characterScale(QProject* project);

// The project's local coordinate space; (0, 0) counts as 320 x 240.
QSize localSpace(QProject* project);

// Resizes the dialog to the resolution's width and the given height, each
// kept 50 and 150 pixels inside the desktop.
void fitWizard(QDialog* dialog, int width, int height);
