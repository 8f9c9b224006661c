/*
 * Shows the clinic's inpatient list and routes from it. The list is filled from db.qInternados for
 * the session's provider. Detalle or Enter turns the query's current row into an
 * Internaciones::Internado for the detail, and the other buttons only signal. Button9Click returns
 * to the list without reading it again.
 */
#include "hospital/TInternaciones.h"

#include "data/TSeguridad.h"
#include "hospital/ListaInternados.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TInternaciones::TInternaciones(Navegador& w) : Page(w, QStringLiteral("tInternaciones"))
{
    auto* layout = new QVBoxLayout(this);
    ldatosPrestadorInternacion = label(QStringLiteral("ldatosPrestadorInternacion"), sesion.lineaPrestador);
    LInternacionesTitulo = title(QStringLiteral("LInternacionesTitulo"), QStringLiteral("Internaciones"));
    // The list and SpeedButton2Click share db.qInternados; its current row is the selected item.
    listaInt = new ListaInternados(QStringLiteral("listaInt"), db.qInternados, this);
    SpeedButton2 = button(QStringLiteral("SpeedButton2"), QString::fromUtf8("Detalle de Internación"));
    bCargarInternacion = button(QStringLiteral("bCargarInternacion"), QString::fromUtf8("+ Denuncia de Internación"));
    Button18 = button(QStringLiteral("Button18"), QStringLiteral("Volver"));
    for (QPushButton* b : {SpeedButton2, bCargarInternacion, Button18})
        b->setAutoDefault(true);
    for (QWidget* c : std::initializer_list<QWidget*>{ldatosPrestadorInternacion, LInternacionesTitulo, listaInt,
                                                      SpeedButton2, bCargarInternacion, Button18})
        layout->addWidget(c);

    connect(listaInt, &QListWidget::itemActivated, this, &TInternaciones::SpeedButton2Click);
    connect(SpeedButton2, &QPushButton::clicked, this, &TInternaciones::SpeedButton2Click);
    connect(bCargarInternacion, &QPushButton::clicked, this, &TInternaciones::bCargarInternacionClick);
    connect(Button18, &QPushButton::clicked, this, &TInternaciones::volverAlMenu);
    escapeGoesBack([this] { emit volverAlMenu(); });
}

void TInternaciones::bPrincipalInternacionClick()
{
    win.showPage(this);
    // Read again each time the menu opens this page; a failed reading leaves the list empty.
    listaInt->abrir(sesion.cprestador);
    listaInt->setFocus();
}

void TInternaciones::SpeedButton2Click()
{
    // There is nothing to detail when the list is empty.
    if (db.qInternados.isEmpty())
        return;
    emit detalleDe(Internaciones::internado(db.qInternados));
}

void TInternaciones::bCargarInternacionClick()
{
    emit afiliadoParaDenuncia();
}

void TInternaciones::Button9Click()
{
    // Shows the list as it was, without reading again.
    win.showPage(this);
    listaInt->setFocus();
}
