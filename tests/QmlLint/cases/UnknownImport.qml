import QtQuick
import Nimbrel.NoSuchModule

Item {
}
