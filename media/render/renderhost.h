#pragma once
// Builds the host widget of a renderer as the "use_opengl" setting chooses.

class QRenderer;
class QWidget;

// An OpenGL host when useOpenGL, else a raster host; the renderer's widget
// points at the new host.
QWidget* createRenderHost(QRenderer* renderer, bool useOpenGL, QWidget* parent = nullptr);
