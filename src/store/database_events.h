#pragma once
// News about the database for windows that show what they read from it. The
// program's Database owns one and every window finds it through
// AppContext::databaseEvents. Connections need nothing: every ConClass is
// closed and reopened around a replacement by the Database itself.

#include "news.h"

#include <QObject>

namespace tervox {

class DatabaseEvents : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

Q_SIGNALS:
    // The database was replaced by another one (a restore): projects and
    // everything else read before may have changed or gone.
    void databaseReplaced();
    // A write of this program or, on a server, of another user was
    // committed: windows that show that data may read it again.
    void dataChanged(const tervox::DataNews& news);
    // The check of the whole database file that ran beside the start has
    // ended: `damage` is empty when the file is sound, else what is wrong.
    void fileChecked(const QString& damage);
};

} // namespace tervox
