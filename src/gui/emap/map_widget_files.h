#pragma once

#include <QImage>
#include <QString>

// The files the map view and its previews write into the program folder's "map" folder: the
// navigator thumbnail "temp.jpg" and the preview pictures "BIG.jpg" and "SMALL.jpg".
namespace MapWidgetFiles {

// The map folder of the program folder (CCommonUtil::GetModulePath), made when missing.
QString MapFolder();
// A fixed file name inside the map folder; empty when the name would leave it.
QString MapFolderFile(const QString& name);
// Writes the picture through a QSaveFile (format from the suffix): true when written.
bool SaveImage(const QImage& image, const QString& path);

}  // namespace MapWidgetFiles
