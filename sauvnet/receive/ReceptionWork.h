#pragma once

#include "transfer/BackupPorts.h"
#include "store/Connectivity.h"
#include "transfer/ReceiveTampon.h"
#include "core/SystemClock.h"

#include <QObject>

namespace sauvnet {

class Sauvnet2Frm;
struct ReceptionActions;

// The work behind the reception form's buttons: "&Recevoir", "&Visualiser" and the
// Tampon list. Lives as long as the form, as its child.
class ReceptionWork : public QObject {
    Q_OBJECT
public:
    explicit ReceptionWork(Sauvnet2Frm& form);

    ReceptionActions actions();
    void setTimeouts(const FtpTimeouts& timeouts) { m_timeouts = timeouts; }

private:
    BackupPorts ports();
    TamponRequest request(bool confirm) const;
    bool receive();
    void view();
    void search();

    Sauvnet2Frm& m_form;
    PermanentConnectivity m_net;
    SystemClock m_clock;
    FtpTimeouts m_timeouts;
};

} // namespace sauvnet
