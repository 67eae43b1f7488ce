#pragma once

#include <QStringList>

class QWidget;
struct TvLibraryHost;

// The host table the program lends the libraries it loads by name
// (foundation/TvLibraryHost.h): statements on the site's databases by program
// name, through connections of its own that follow the site in use,
// transactions, unique keys, the parent window and the modal-form routine.
const TvLibraryHost* LibraryHost();

// The window the libraries' windows belong to: the modal window in front (the
// report editor, or a dialog over it), else the main window once it is shown;
// none before, as the program has no hidden application window.
QWidget* LibraryParentWindow();

// The exports the libraries reported as called, oldest first, for tests and
// diagnosis; the caller may clear it.
QStringList& LibraryCallLog();
