#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// One run of a front panel program with the given arguments, offscreen, worked by the scripted
// user (scriptedUser.h) with the given script: what it printed, line by line, and how it ended
// (-1: it crashed or hung).
class programRun
{
public:
    programRun(const QString &program, const QString &script, const QStringList &arguments = {},
               QProcessEnvironment environment = QProcessEnvironment::systemEnvironment());

    int exitCode = -1;
    QStringList lines;
    QString errors;

    // The printed lines as one text, for failure messages.
    QString output() const;
    // The printed lines that start with the prefix, without it.
    QStringList linesAfter(const QString &prefix) const;
};
