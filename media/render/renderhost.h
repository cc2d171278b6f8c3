#pragma once
// Builds the host widget of a renderer as the "use_opengl" setting chooses.

class QRenderer;
class QWidget;

// An OpenGL host when useOpenGL, else a raster host; the renderer's widget
// points at the new host.
QWidget* createRenderHost(QRenderer* renderer, bool useOpenGL, QWidget* parent = nullptr);

// False on a platform without OpenGL surfaces (offscreen, minimal), where an
// OpenGL host would abort the program.
bool openGLHostable();
