#pragma once

#include "app/Weather/WeatherData.h"

#include <QColor>
#include <QFont>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace nimbrel {

class Settings;
class WeatherController;

// What WeatherView.qml shows: a spinner while the first data is awaited, a message when
// the last refresh found nothing, else the card of the weather (or of the settings'
// preview) with the detail rows switched on.
class WeatherCardModel : public QObject {
    Q_OBJECT
    Q_MOC_INCLUDE("app/Settings/Settings.h")
    QML_NAMED_ELEMENT(WeatherCard)
    Q_PROPERTY(QObject* weather READ weatherObject WRITE setWeather NOTIFY inputsChanged)
    Q_PROPERTY(nimbrel::Settings* settings READ settings WRITE setSettings NOTIFY inputsChanged)
    Q_PROPERTY(State state READ state NOTIFY changed)
    Q_PROPERTY(int code READ code NOTIFY changed)
    Q_PROPERTY(bool isDay READ isDay NOTIFY changed)
    Q_PROPERTY(QString symbol READ symbol NOTIFY changed)
    Q_PROPERTY(QColor symbolColor READ symbolColor NOTIFY changed)
    Q_PROPERTY(QString temperature READ temperature NOTIFY changed)
    Q_PROPERTY(QString condition READ condition NOTIFY changed)
    Q_PROPERTY(QString city READ city NOTIFY changed)
    // Maps {symbol, text, color, value, band}, in order (value and band only for the air
    // quality).
    Q_PROPERTY(QVariantList metrics READ metrics NOTIFY changed)
    Q_PROPERTY(bool themeBackground READ themeBackground NOTIFY changed)
    Q_PROPERTY(bool animated READ animated NOTIFY changed)

public:
    enum class State { Loading, Failed, Card };
    Q_ENUM(State)
    // How a detail row is written (WeatherViewLogic::readingForm).
    enum class Reading { Line, Stacked, Value };
    Q_ENUM(Reading)

    explicit WeatherCardModel(QObject* parent = nullptr);

    QObject* weatherObject() const;
    void setWeather(QObject* weather);
    Settings* settings() const;
    void setSettings(Settings* settings);

    State state() const { return m_state; }
    int code() const { return m_shown ? m_shown->code : 0; }
    bool isDay() const { return m_shown ? m_shown->isDay : true; }
    QString symbol() const;
    QColor symbolColor() const;
    QString temperature() const;
    QString condition() const;
    QString city() const { return m_shown ? m_shown->city : QString(); }
    QVariantList metrics() const { return m_metrics; }
    bool themeBackground() const { return m_themeBackground; }
    bool animated() const { return m_animated; }

    // The view came on screen: with no data, ask for a refresh unless one is under way or
    // waiting (after a failure, the controller's next try).
    Q_INVOKABLE void appeared();
    // The failure view's "Try again".
    Q_INVOKABLE void tryAgain();
    // The form of a reading in a room so many pixels wide with so many to spare below the
    // card's column, given the pixels its whole line and the wider of its value and its
    // words need, and the height of a line of its words.
    Q_INVOKABLE nimbrel::WeatherCardModel::Reading readingForm(qreal width, qreal spareHeight,
                                                               qreal lineWidth, qreal splitWidth,
                                                               qreal wordsHeight) const;

    // How the condition is written in a column so many pixels wide, set in `font` (its size
    // is the form's to choose): {pixelSize, lines, showsCity} (WeatherViewLogic::conditionForm).
    Q_INVOKABLE QVariantMap conditionForm(const QString& text, const QFont& font,
                                          qreal width) const;

signals:
    void inputsChanged();
    void changed();

private:
    void recompute();

    QPointer<WeatherController> m_weather;
    QPointer<Settings> m_settings;
    QList<QMetaObject::Connection> m_connections;
    State m_state = State::Loading;
    std::optional<WeatherNow> m_shown;
    QVariantList m_metrics;
    bool m_themeBackground = false;
    bool m_animated = true;
};

// What MiniWeatherView.qml shows: the symbol and temperature, or a cloud and "—".
class MiniWeatherModel : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(MiniWeather)
    Q_PROPERTY(QObject* weather READ weatherObject WRITE setWeather NOTIFY inputsChanged)
    Q_PROPERTY(bool hasData READ hasData NOTIFY changed)
    Q_PROPERTY(QString symbol READ symbol NOTIFY changed)
    Q_PROPERTY(QColor symbolColor READ symbolColor NOTIFY changed)
    Q_PROPERTY(QString temperature READ temperature NOTIFY changed)

public:
    explicit MiniWeatherModel(QObject* parent = nullptr);

    QObject* weatherObject() const;
    void setWeather(QObject* weather);
    bool hasData() const;
    QString symbol() const;
    QColor symbolColor() const;
    QString temperature() const;

signals:
    void inputsChanged();
    void changed();

private:
    QPointer<WeatherController> m_weather;
    QMetaObject::Connection m_connection;
};

} // namespace nimbrel
