#pragma once

#include <QString>

// Shows `path` selected in the desktop's file manager (org.freedesktop.FileManager1); where no
// file manager answers on the session bus, the file's folder is opened instead. Returns at once.
void ShowFileLocation(const QString& path);
