#pragma once

#include "app/Equalizer/EqualizerController.h"
#include "app/Settings/SettingsBound.h"

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace nimbrel {

class Settings;

// The rules behind the island's equaliser panel: the preset name and stepping, the band,
// preamp, balance and width writes, reset, power, the status dot and the hint line, and
// the page state with the analyser's visibility calls. The panel changes the equaliser only
// through the eq… settings; it reads the controller's state, signal flags and levels.
// A missing controller reads as an equaliser that is off. Main thread.
class EqPanelModel : public nimbrel::SettingsBound {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(nimbrel::EqualizerController* controller READ controller WRITE setController NOTIFY
                   controllerChanged)
    // The equaliser can run on this system (PipeWire is there); otherwise only a notice.
    Q_PROPERTY(bool available READ available NOTIFY changed)
    Q_PROPERTY(int page READ page NOTIFY pageChanged)
    // The last page change came from the user and animates; a forced return does not.
    Q_PROPERTY(bool pageAnimated READ pageAnimated NOTIFY pageChanged)
    Q_PROPERTY(bool mixerEnabled READ mixerEnabled NOTIFY changed)
    Q_PROPERTY(bool powerOn READ powerOn NOTIFY changed)
    Q_PROPERTY(QString powerTip READ powerTip NOTIFY changed)
    Q_PROPERTY(QString presetName READ presetName NOTIFY changed)
    Q_PROPERTY(QString presetId READ presetId NOTIFY changed)
    Q_PROPERTY(QVariantList gains READ gainsVariant NOTIFY changed)
    Q_PROPERTY(double preamp READ preamp NOTIFY changed)
    Q_PROPERTY(double balance READ balance NOTIFY changed)
    Q_PROPERTY(double stereoWidth READ width NOTIFY changed)
    Q_PROPERTY(QString preampText READ preampText NOTIFY changed)
    Q_PROPERTY(QString widthText READ widthText NOTIFY changed)
    Q_PROPERTY(QColor statusColor READ statusColor NOTIFY changed)
    Q_PROPERTY(QString statusTip READ statusTip NOTIFY changed)
    Q_PROPERTY(bool hasHint READ hasHint NOTIFY changed)
    Q_PROPERTY(QString hintSymbol READ hintSymbol NOTIFY changed)
    Q_PROPERTY(QString hintText READ hintText NOTIFY changed)
    Q_PROPERTY(QColor hintColor READ hintColor NOTIFY changed)
    // Ten levels while the chain runs; empty otherwise (the sliders show no meters).
    Q_PROPERTY(QVariantList levels READ levelsVariant NOTIFY levelsChanged)
    // The preset menu below its manual entry and separator: maps {id, title, checked}, one
    // per preset in table order. It announces a change only with the language, so an open
    // menu keeps its items while a pick changes the settings.
    Q_PROPERTY(QVariantList presetMenu READ presetMenu NOTIFY presetMenuChanged)
    Q_PROPERTY(bool manualChecked READ manualChecked NOTIFY changed)
    Q_PROPERTY(QStringList bandLabels READ bandLabels CONSTANT)

public:
    struct Status {
        QColor color;
        QString tip;
    };
    struct Hint {
        QString symbol;
        QString text;
        QColor color;
    };

    explicit EqPanelModel(QObject* parent = nullptr);
    ~EqPanelModel() override;

    EqualizerController* controller() const { return m_controller.data(); }
    void setController(EqualizerController* controller);

    bool available() const;
    int page() const { return m_page; }
    bool pageAnimated() const { return m_pageAnimated; }
    bool mixerEnabled() const;
    bool powerOn() const;
    QString powerTip() const;
    QString presetName() const;
    QString presetId() const;
    QVariantList gainsVariant() const;
    double preamp() const;
    double balance() const;
    double width() const;
    QString preampText() const;
    QString widthText() const;
    QColor statusColor() const { return status().color; }
    QString statusTip() const { return status().tip; }
    bool hasHint() const { return hint().has_value(); }
    QString hintSymbol() const;
    QString hintText() const;
    QColor hintColor() const;
    QVariantList levelsVariant() const { return m_levels; }
    QVariantList presetMenu() const;
    bool manualChecked() const { return presetId() == QLatin1String("custom"); }
    QStringList bandLabels() const;

    // The band tracks' height beside a hint of `hintLines` lines `hintHeight` high.
    Q_INVOKABLE static qreal bandTrackHeight(qreal hintHeight, int hintLines);
    Q_INVOKABLE void togglePower();
    // Gains, preamp, balance, width and preset back to flat, in that order.
    Q_INVOKABLE void reset();
    Q_INVOKABLE void cyclePreset(int step);
    // A preset picked from the menu; an unknown id changes nothing.
    Q_INVOKABLE void applyPreset(const QString& id);
    // The menu's manual entry.
    Q_INVOKABLE void chooseManual();
    // A band slider moved: the gain is written and the preset becomes manual.
    Q_INVOKABLE void editBand(int band, double gain);
    Q_INVOKABLE void setPreamp(double value);
    Q_INVOKABLE void setBalance(double value);
    Q_INVOKABLE void setWidth(double value);
    Q_INVOKABLE void changePage(int target);
    // The panel entered or left the island.
    Q_INVOKABLE void appeared();
    Q_INVOKABLE void disappeared();

    // ---- the rules, for tests --------------------------------------------------------
    // The name on the preset button for a stored preset id.
    static QString presetNameFor(const QString& id);
    // The preset table row one step on from `id` (wrapping; an unknown id counts as row 0).
    static int cycledIndex(const QString& id, int step);
    // Band `band` of `gains`, 0 when the list has no such entry.
    static double bandOf(const QList<double>& gains, int band);
    // `gains` with band `band` set; a list of another length than ten becomes ten zeros
    // first.
    static QList<double> withBand(QList<double> gains, int band, double gain);
    static Status statusFor(EqualizerController::State state, bool hasSignal, const QString& error);
    static std::optional<Hint> hintFor(bool powerOn, EqualizerController::State state,
                                       bool longSilence, const QString& error);

signals:
    void controllerChanged();
    void pageChanged();
    void levelsChanged();
    void presetMenuChanged();
    // The model told the controller that the EQ page is visible, or no longer visible.
    void eqPageShown();
    void eqPageHidden();

private:
    Status status() const;
    std::optional<Hint> hint() const;
    void apply(const EqPreset& preset);
    void setPage(int page, bool animated);
    void showEqPage();
    void hideEqPage();
    void mixerSwitched();
    void followSettings();
    void updateLevels();

    QPointer<EqualizerController> m_controller;
    QList<QMetaObject::Connection> m_controllerBag;
    QMetaObject::Connection m_mixerLink;
    std::optional<bool> m_lastMixer;
    QVariantList m_levels;
    int m_page = 0;
    bool m_pageAnimated = false;
};

} // namespace nimbrel
