#pragma once
// The facts a project takes from its definition text: the engine version it
// targets, its local coordinate space and its type.

#include "project/qprojecttype.h"

#include <QPoint>
#include <QString>

class QSyntaxHierarchy;

namespace ProjectFacts {

// Engine version 1.1, the version of a new project and of an empty text.
constexpr quint32 DefaultVersion = 0x01010000;
// Engine version 1.0, the first that reads SFF 2.00.
constexpr quint32 Version10 = 0x01000000;
// The local coordinate space of a text that gives none (or an unusable one).
constexpr int DefaultWidth = 320;
constexpr int DefaultHeight = 240;

// The "mugenversion" value as major << 24 | minor << 16 | patch << 8 | build;
// 0 (the beta engine) for a missing or unrecognised value.
quint32 engineVersion(const QString& value);
// The "localcoord" value as width and height; 320 x 240 when it gives no
// usable pair (nothing found, or a side of 0, which no view can scale by).
QPoint localCoord(const QString& value);
// The SFF version the engine of that version was made with: 1.01 before
// 1.0, 2.00 for 1.0, 2.01 from 1.1 on.
quint32 spritesVersion(quint32 engine);
// The type named by the first of the sections "files", "bgdef", "scenedef"
// and "def" that the outline holds; the given type when it holds none.
QProjectType type(const QSyntaxHierarchy& outline, QProjectType current);

} // namespace ProjectFacts
