#pragma once
// The settlements page tfarmaInformes: a pharmacy's batches or another provider's monthly
// closings, and the download of the chosen settlement's PDF documents into a folder the user picks.
#include "data/IoThread.h"
#include "documents/Liquidaciones.h"
#include "screen/Page.h"

class QProgressBar;
class QTableWidget;

class TfarmaInformes : public Page
{
    Q_OBJECT
public:
    explicit TfarmaInformes(Navegador& win);

    // "Cierres Mensuales" in the pharmacy's side menu: lists its batches and opens the page.
    void bResumenesClick();
    // "Cierre mensual" on the main menu: lists the provider's closings and opens the page.
    void bCierresPrestadoresClick();
    // A row of the list (clicked, or Enter on it): downloads that settlement's documents.
    void grillaresumenesCellClick(int fila, int columna);
    // "Volver": back to the pharmacy screen for a pharmacy, else to the main menu.
    void Button52Click();

    QTableWidget* grillaresumenes;
    QLineEdit* Edit17;
    QLabel* ldescarga;
    QProgressBar* pbDescarga;
    QPushButton* Button52;

signals:
    void volverAFarmacia();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Shows the list on the page (nothing without rows), then checks that the FTP server answers;
    // false when it does not (after its message).
    bool abrirLista(const QList<Liquidaciones::Liquidacion>& lista);
    // Blocking FTP work on the I/O thread; the user may cancel it at once.
    WaitEnd esperar(const std::function<void(const std::atomic<bool>& cancelar)>& trabajo);
    void descargar(const QString& clave);
    void mostrarAvance(int archivo, int archivos, qint64 recibido, qint64 total);
    void terminarDescarga();

    QStringList m_claves; // of each row
};
