/*
 * Stamps each message with the local time it was made, not when it is shown.
 */
#include "gui/common/pop_msg.h"

#include <QTime>

PopMsg::PopMsg(int kind_, const QString& text_, const std::string& path_, int id_)
    : kind(kind_), text(text_), time(QTime::currentTime().toString(QStringLiteral("hh:mm:ss"))), path(path_), id(id_)
{}
