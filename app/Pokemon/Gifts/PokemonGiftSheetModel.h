#pragma once

#include "app/Pokemon/Store/PokemonStoreViewModel.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace nimbrel {

// A variant the gift sheet offers or has chosen; `exists` is false for none.
struct PokemonGiftVariant {
    Q_GADGET
    QML_VALUE_TYPE(pokemonGiftVariant)
    Q_PROPERTY(bool exists MEMBER exists)
    Q_PROPERTY(int speciesID MEMBER speciesID)
    Q_PROPERTY(bool shiny MEMBER shiny)
    Q_PROPERTY(QString text MEMBER text)

public:
    bool exists = false;
    int speciesID = 0;
    bool shiny = false;
    QString text; // a spare's line: "Charmander ✦ Shiny · ×3"

    friend bool operator==(const PokemonGiftVariant&, const PokemonGiftVariant&) = default;
};

// The previewed gift on the Receive page.
struct PokemonGiftPending {
    Q_GADGET
    QML_VALUE_TYPE(pokemonGiftPending)
    Q_PROPERTY(int speciesID MEMBER speciesID)
    Q_PROPERTY(bool shiny MEMBER shiny)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString from MEMBER from)
    Q_PROPERTY(QString issue MEMBER issue)
    Q_PROPERTY(bool canAccept MEMBER canAccept)

public:
    int speciesID = 0;
    bool shiny = false;
    QString name;
    QString from;
    QString issue; // why it cannot be accepted now; empty when it can
    bool canAccept = false;

    friend bool operator==(const PokemonGiftPending&, const PokemonGiftPending&) = default;
};

// One gift of the outbox.
struct PokemonGiftSent {
    Q_GADGET
    QML_VALUE_TYPE(pokemonGiftSent)
    Q_PROPERTY(int speciesID MEMBER speciesID)
    Q_PROPERTY(bool shiny MEMBER shiny)
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString recipient MEMBER recipient)
    Q_PROPERTY(QString fileName MEMBER fileName)

public:
    int speciesID = 0;
    bool shiny = false;
    QString id; // upper case, without braces
    QString name;
    QString recipient;
    QString fileName; // the outbox file's name, offered when saving it elsewhere

    friend bool operator==(const PokemonGiftSent&, const PokemonGiftSent&) = default;
};

// What the gift sheet shows: its words in the interface language, the player's code, the
// spare variants, the previewed gift and the outbox.
struct PokemonGiftSheet {
    Q_GADGET
    QML_VALUE_TYPE(pokemonGiftSheet)
    Q_PROPERTY(QString back MEMBER back)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString yourCode MEMBER yourCode)
    Q_PROPERTY(QString copy MEMBER copy)
    Q_PROPERTY(QString give MEMBER give)
    Q_PROPERTY(QString receive MEMBER receive)
    Q_PROPERTY(QString enableHint MEMBER enableHint)
    Q_PROPERTY(QString playerCode MEMBER playerCode)
    Q_PROPERTY(QString outbox MEMBER outbox)
    Q_PROPERTY(bool enabled MEMBER enabled)
    Q_PROPERTY(QString trustHelp MEMBER trustHelp)
    Q_PROPERTY(QString noSpare MEMBER noSpare)
    Q_PROPERTY(QString askCode MEMBER askCode)
    Q_PROPERTY(QString spareTitle MEMBER spareTitle)
    Q_PROPERTY(QString recipientPlaceholder MEMBER recipientPlaceholder)
    Q_PROPERTY(QString variantKept MEMBER variantKept)
    Q_PROPERTY(QString deductNote MEMBER deductNote)
    Q_PROPERTY(QString create MEMBER create)
    Q_PROPERTY(QList<nimbrel::PokemonGiftVariant> spares MEMBER spares)
    Q_PROPERTY(QString open MEMBER open)
    Q_PROPERTY(QString receiveHint MEMBER receiveHint)
    Q_PROPERTY(QString accept MEMBER accept)
    Q_PROPERTY(bool hasPending MEMBER hasPending)
    Q_PROPERTY(nimbrel::PokemonGiftPending pending MEMBER pending)
    Q_PROPERTY(QString receivedLine MEMBER receivedLine)
    Q_PROPERTY(QString noneSent MEMBER noneSent)
    Q_PROPERTY(QString saveFile MEMBER saveFile)
    Q_PROPERTY(QString showInFolder MEMBER showInFolder)
    Q_PROPERTY(QList<nimbrel::PokemonGiftSent> sent MEMBER sent)

public:
    QString back, title, yourCode, copy, give, receive, enableHint;
    QString playerCode;
    QString outbox; // "Outbox (2)"
    // The game is on; a sheet without a store shows no hint to switch it on.
    bool enabled = true;
    QString trustHelp;
    // Give page.
    QString noSpare, askCode, spareTitle, recipientPlaceholder, variantKept, deductNote, create;
    QList<PokemonGiftVariant> spares; // by species number
    // Receive page.
    QString open, receiveHint, accept;
    bool hasPending = false;
    PokemonGiftPending pending;
    QString receivedLine; // empty before the first gift received
    // Outbox page, newest first.
    QString noneSent, saveFile, showInFolder;
    QList<PokemonGiftSent> sent;

    friend bool operator==(const PokemonGiftSheet&, const PokemonGiftSheet&) = default;
};

// What the Give page says of the chosen variant.
struct PokemonGiftSelection {
    Q_GADGET
    QML_VALUE_TYPE(pokemonGiftSelection)
    Q_PROPERTY(QString remaining MEMBER remaining)
    Q_PROPERTY(int owned MEMBER owned)

public:
    QString remaining; // "Give 1 copy · remaining 1"
    int owned = 0;

    friend bool operator==(const PokemonGiftSelection&, const PokemonGiftSelection&) = default;
};

// The sheet derived afresh from the store's record (PokemonGiftSheetModel.cpp).
PokemonGiftSheet giftSheet(const PokemonStore& store);
// The page the sheet opens on: the one asked for, else Receive for a previewed gift, else
// Give for a variant chosen before it opened, else Receive.
int giftInitialPage(const PokemonStore& store, int initialPage);
// The variant chosen before the sheet opened, else the first spare in catch-record order.
PokemonGiftVariant giftInitialSelection(const PokemonStore& store);
PokemonGiftSelection giftSelection(const PokemonStore& store, const PokemonIdentity& pokemon);
// The game is on, the variant has a copy to spare and the code is a valid one not the
// player's own.
bool canCreateGift(const PokemonStore& store, const PokemonIdentity& pokemon,
                   const QString& recipient);

// What the gift sheet reads: the sheet, announced again whenever any of it changes (the
// record, the previewed gift, the game switched on or off, the interface language), and the
// page and variant it opens with. The gifts' actions go to the store.
class PokemonGiftSheetModel : public nimbrel::PokemonStoreViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(nimbrel::PokemonGiftSheet info READ info NOTIFY changed)
    // Read when the sheet opens; none without a store.
    Q_PROPERTY(
        nimbrel::PokemonGiftVariant initialSelection READ initialSelection NOTIFY storeChanged)

public:
    explicit PokemonGiftSheetModel(QObject* parent = nullptr);

    PokemonGiftSheet info() const;
    PokemonGiftVariant initialSelection() const;
    // The Receive page (1) without a store.
    Q_INVOKABLE int initialPage(int initialPage) const;
    Q_INVOKABLE nimbrel::PokemonGiftSelection selection(int speciesID, bool shiny) const;
    Q_INVOKABLE bool canCreate(int speciesID, bool shiny, const QString& recipient) const;
};

} // namespace nimbrel
