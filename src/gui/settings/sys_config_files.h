#pragma once

#include <QString>

// File work of the alarm and file management pages, without widgets.
namespace AlarmSoundFiles {

// The folder the chooser of a sound row starts in: the folder of the row's file, or the program
// folder's "AlarmSound/" while the row is empty.
QString StartFolder(const QString& rowPath);
// Puts the chosen sound into folder and gives the path the row is to show: the chosen file itself when
// it already is that folder's file, else a copy under a name no entry there uses (an existing sound of
// the same name is never taken for the chosen one). Empty when the copy fails.
QString Place(const QString& chosen, const QString& folder);

}  // namespace AlarmSoundFiles

namespace MaterialFiles {

// Copies one file without replacing anything; the same path on both sides counts as done.
bool CopyFile(const QString& source, QString target);
// Copies a folder's visible entries into target (made when missing), replacing files of the same name
// when overwrite is on. A target inside the source, or the source itself, is refused before anything is
// made; linked folders are skipped, so a link loop ends.
bool CopyDirectory(const QString& source, const QString& target, bool overwrite);
// Whether target is source or lies inside it, by canonical paths (a target not made yet by its
// nearest existing folder).
bool TargetInsideSource(const QString& source, const QString& target);

}  // namespace MaterialFiles
