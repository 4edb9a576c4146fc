// The private session bus of the D-Bus tests, built into this program as well.
#include "tests/app/dbus/PrivateBus.cpp"
