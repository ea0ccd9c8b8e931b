import QtQuick
import Nimbrel.Weather

// A misspelt property of one of our attached types.
Item {
    RainCollide.enabeld: true
}
