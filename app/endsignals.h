#pragma once

#include <functional>

class QObject;

// A timer asked to end by the system (SIGTERM at shutdown, SIGHUP when its session goes,
// Ctrl+C) leaves its event loop the ordinary way, so that it saves its choices and its window's
// place on the way out instead of dying with them. Does nothing where there are no such signals.
void quitOnEndSignals(QObject *owner);

// Where the desktop asks its programs before a log-off or shutdown (Windows), the timer ends at
// once, without its quit question that would hold the log-off: `beforeQuit` runs first, then the
// event loop ends the ordinary way and the choices are saved on the way out. Does nothing where
// the session ends with the signals above.
void quitOnSessionEnd(QObject *owner, std::function<void()> beforeQuit);
