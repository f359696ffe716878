#pragma once

class QApplication;

// Readies Qt as the timer wants it: the optional font file from the working
// directory, the application font and style, Korean standard texts, and an explicit end: only
// the main window's quit question ends the program.
void prepareApplication(QApplication &app);

// Builds the main window and runs the event loop; a failed start returns 0 without showing
// anything or entering the loop.
int runTimer(QApplication &app);
