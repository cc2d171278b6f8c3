#pragma once
// The state numbers a throw takes: the throw script writes its attempt at n
// and the throw, the held and the thrown opponent at n + 10, n + 20 and
// n + 30, so all four must be free in the project or they replace states the
// character already has (0 stand, 20 walk...).

#include <QList>
#include <QSet>

class QProject;

// The numbers of the [Statedef n] sections in the project's command and
// state documents.
QSet<int> definedStateNumbers(QProject* project);

// n, n + 10, n + 20 and n + 30.
QList<int> throwStateNumbers(int first);

// The first multiple of 10 from 800 up whose four throw states are all free.
int firstFreeThrowState(const QSet<int>& defined);
