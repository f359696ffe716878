#pragma once

class QObject;

// A timer asked to end by the system (SIGTERM at shutdown, SIGHUP when its session goes,
// Ctrl+C) leaves its event loop the ordinary way, so that it saves its choices and its window's
// place on the way out instead of dying with them. Does nothing where there are no such signals.
void quitOnEndSignals(QObject *owner);
