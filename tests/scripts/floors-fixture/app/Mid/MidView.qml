import QtQuick
import Nimbrel.Low

LowView {}
