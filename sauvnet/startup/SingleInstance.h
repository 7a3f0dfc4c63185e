#pragma once

#include <QLocalServer>
#include <QObject>
#include <QString>

// One running instance per program folder and user. The first instance listens on a
// local socket; a later one finds it there and asks it to raise the window whose title
// it sends.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    // key: what makes two processes "the same program" (e.g. program name + folder).
    explicit SingleInstance(const QString& key, QObject* parent = nullptr);
    ~SingleInstance() override;

    // True when no other instance runs; this one then becomes the running instance.
    bool acquire();
    // Asks the running instance to raise its top-level window titled `title` (exactly, or
    // failing that one whose title begins with it).
    bool activateOther(const QString& title) const;

    static QString keyFor(const QString& programName, const QString& programDir);
    static void raiseWindowTitled(const QString& title);

private:
    void onConnection();
    QString m_name;
    QLocalServer m_server;
};
