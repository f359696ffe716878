#pragma once

class QCoreApplication;

// Loads Qt's own Korean translation of its standard texts (message box buttons and the like).
void installQtTranslations(QCoreApplication &app);
