#pragma once
// The sign-in screen tConexion: the connectivity check that must succeed before the CUIT and key
// entries appear.
#include "app/Page.h"

class QTimer;
class QFrame;

class TConexion : public Page
{
    Q_OBJECT
public:
    explicit TConexion(TFMulti& win);

    // Enables tsplash: the first connectivity check runs 100 ms later.
    void startCheck();
    // The window's activation: centres the entries; on the first one hides the entry panels.
    void FormActivate(bool first);

    void tsplashTimer();
    void bReintentarClick();

private:
    QLabel* lverificando;
    QPushButton* bReintentar;
    QLabel* lInfoConexion;
    QFrame* Panel1;
    QFrame* Panel2;
    QLineEdit* eCuil;
    QLineEdit* eClave;
    QTimer* tsplash;
};
