#include "signin/TConexion.h"

#include "app/LocalConfig.h"
#include "app/TFMulti.h"
#include "data/TSeguridad.h"
#include "platform/Dialogs.h"

#include <QFrame>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTimer>
#include <QVBoxLayout>

namespace {

QFrame* entryPanel(QWidget* parent, const QString& name)
{
    auto* panel = new QFrame(parent);
    panel->setObjectName(name);
    panel->setFixedHeight(70);
    return panel;
}

// Left edge that centres the entry in its panel: truncated half of each width.
void centreIn(QWidget* entry, QWidget* panel)
{
    entry->move(panel->width() / 2 - entry->width() / 2, entry->y());
}

} // namespace

TConexion::TConexion(TFMulti& w) : Page(w, QStringLiteral("tConexion"))
{
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label(QStringLiteral("Label2"), QStringLiteral("INGRESO PRESTADORES")));
    lverificando = label(QStringLiteral("lverificando"), QStringLiteral("VERIFICANDO CONECTIVIDAD.. AGUARDE POR FAVOR..."));
    layout->addWidget(lverificando);
    bReintentar = button(QStringLiteral("bReintentar"), QString::fromUtf8("TOQUE AQUÍ PARA INTENTAR NUEVAMENTE"));
    layout->addWidget(bReintentar);

    Panel1 = entryPanel(this, QStringLiteral("Panel1"));
    label(QStringLiteral("lCuil"), QStringLiteral("CUIT/CUIL:"), Panel1)->setGeometry(10, 0, 200, 20);
    eCuil = edit(QStringLiteral("eCuil"), QString::fromUtf8("Ingrese su CUIT (sólo números)"), Panel1);
    eCuil->setMaxLength(11);
    eCuil->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), eCuil));
    eCuil->setInputMethodHints(Qt::ImhDigitsOnly);
    eCuil->setGeometry(0, 24, 260, 36);
    layout->addWidget(Panel1);

    Panel2 = entryPanel(this, QStringLiteral("Panel2"));
    label(QStringLiteral("lClave"), QStringLiteral("CLAVE:"), Panel2)->setGeometry(10, 0, 200, 20);
    eClave = edit(QStringLiteral("eClave"), QStringLiteral("INGRESE SU CLAVE"), Panel2);
    eClave->setMaxLength(4);
    eClave->setEchoMode(QLineEdit::Password);
    eClave->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), eClave));
    eClave->setInputMethodHints(Qt::ImhDigitsOnly);
    eClave->setGeometry(0, 24, 120, 36);
    layout->addWidget(Panel2);

    lInfoConexion = label(QStringLiteral("lInfoConexion"), QStringLiteral("---"));
    layout->addStretch(1);
    layout->addWidget(lInfoConexion);

    tsplash = new QTimer(this);
    tsplash->setObjectName(QStringLiteral("tsplash"));
    tsplash->setInterval(100);
    connect(tsplash, &QTimer::timeout, this, [this] { IoThread::whenIdle(this, [this] { tsplashTimer(); }); });
    connect(bReintentar, &QPushButton::clicked, this, &TConexion::bReintentarClick);
}

void TConexion::startCheck()
{
    tsplash->start();
}

void TConexion::FormActivate(bool first)
{
    centreIn(eCuil, Panel1);
    centreIn(eClave, Panel2);
    if (first) {
        Panel1->hide();
        Panel2->hide();
        // Later activations (such as the return from a message box) keep the retry button
        // of a failed check.
        bReintentar->hide();
    }
}

void TConexion::tsplashTimer()
{
    if (!tsplash->isActive())
        return; // a tick queued while an operation waited, after the timer was stopped
    lInfoConexion->hide();
    const LocalConfig config = LocalConfig::read();
    win.configuracionLocal = config.exists;
    if (config.exists) {
        win.servidor = config.servidor;
        win.puerto = config.puerto;
        win.base_de_datos_central = config.bd;
        db.setServer(config.servidor, config.puerto, config.bd);
        lInfoConexion->show();
        win.setLocalConfigurationButtons();
    }
    lInfoConexion->setText(QStringLiteral("CONECTADO A Servidor: ") + win.servidor + QStringLiteral(" /BD: ") +
                           win.base_de_datos_central + QStringLiteral(" /Puerto: ") + QString::number(win.puerto));
    tsplash->stop();
    bReintentar->hide();
    try {
        db.connectDb();
    } catch (const OperationAborted&) {
        Dialogs::instance().message(QStringLiteral("No se ha podido comprobar la conectividad de su dispositivo."));
        bReintentar->show();
        lverificando->hide();
    }
    if (!db.connected())
        return;
    Panel1->show();
    Panel2->show();
    bReintentar->hide();
    lverificando->setText(QString::fromUtf8("Conectividad comprobada con éxito"));
    eCuil->setFocus();
}

void TConexion::bReintentarClick()
{
    bReintentar->hide();
    lverificando->show();
    tsplash->start();
}
