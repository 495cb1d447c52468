#pragma once
// News about the database file as a whole, for windows that show what they
// read from it. The main window owns one and hands it to every window through
// AppContext::databaseEvents; a window that lists projects may refill its list
// on databaseReplaced(). Connections need nothing: every ConClass is closed
// and reopened around a replacement by itself.

#include <QObject>

namespace tervox {

class DatabaseEvents : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

Q_SIGNALS:
    // The database file was replaced by another one (a restore): projects and
    // everything else read before may have changed or gone.
    void databaseReplaced();
};

} // namespace tervox
