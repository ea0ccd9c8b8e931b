import QtQuick
import Nimbrel.Aquarium

// The player's fish swimming in a tank that only shows (no coins, no hunger marks, and the
// game is not told that someone watches); three demonstration fish while the tank is empty.
SwimmingTank {
    interactive: false
    preview: true
    cornerRadius: 14
}
