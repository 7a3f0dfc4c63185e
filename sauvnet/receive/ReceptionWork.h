#pragma once

#include "transfer/ReceiveTampon.h"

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

private:
    TamponRequest request(bool confirm) const;
    bool receive();
    void view();
    void search();

    Sauvnet2Frm& m_form;
};

} // namespace sauvnet
