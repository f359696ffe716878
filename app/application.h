#pragma once

class QApplication;

// Readies the toolkit as the timer wants it: the folders the data files are looked for in, the
// optional font file, the application font and style, Korean standard texts, and an explicit
// end: only the main window's quit question ends the program.
void prepareApplication(QApplication &app);

// Builds the main window and runs the event loop. A second start of the same player's timer
// brings the first one's window to the front and returns 0 at once; a start that fails on a data
// file returns 1 after its message box, without showing the window or entering the loop.
int runTimer(QApplication &app);
