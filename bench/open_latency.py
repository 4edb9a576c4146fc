#!/usr/bin/python3
"""Times Open-sent -> ShowItems-received on the running application, and the round trip of a bare echo
service on the same bus for comparison. Plays the file manager itself. Usage: LINK RUNS."""
import statistics
import sys
import time

import dbus
import dbus.service
from dbus.mainloop.glib import DBusGMainLoop
from gi.repository import GLib

DBusGMainLoop(set_as_default=True)
bus = dbus.SessionBus()
loop = GLib.MainLoop()
link, runs = sys.argv[1], int(sys.argv[2])
shown_at = []


class FileManager(dbus.service.Object):
    @dbus.service.method("org.freedesktop.FileManager1", in_signature="ass")
    def ShowItems(self, uris, startup_id):
        shown_at.append(time.perf_counter())

    @dbus.service.method("org.freedesktop.FileManager1", in_signature="ass")
    def ShowFolders(self, uris, startup_id):
        pass


owner = dbus.service.BusName("org.freedesktop.FileManager1", bus)
FileManager(bus, "/org/freedesktop/FileManager1")
app = bus.get_object("com.pelk.PelkLink", "/com/pelk/PelkLink", introspect=False)
echo = bus.get_object("com.pelk.Echo", "/com/pelk/Echo", introspect=False)


# Wakes the loop now and then, so that a wait for an answer that never comes can end.
GLib.timeout_add(100, lambda: True)


def wait(predicate, seconds=10.0):
    deadline = time.monotonic() + seconds
    context = loop.get_context()
    while not predicate():
        if time.monotonic() > deadline:
            raise SystemExit("no answer within %.0f s" % seconds)
        context.iteration(True)


def ignore(*_):
    pass


def fail(error):
    raise SystemExit("call failed: %s" % error)


def time_open():
    before = len(shown_at)
    answered = []
    sent = time.perf_counter()
    app.Open([link], {}, dbus_interface="org.freedesktop.Application", signature="asa{sv}",
             reply_handler=lambda: answered.append(1), error_handler=fail)
    wait(lambda: len(shown_at) > before and answered)
    return shown_at[before] - sent


def time_echo():
    answered = []
    sent = time.perf_counter()
    echo.Echo([link], {}, dbus_interface="com.pelk.Echo", signature="asa{sv}",
              reply_handler=lambda: answered.append(time.perf_counter()), error_handler=fail)
    wait(lambda: answered)
    return answered[0] - sent


def median_ms(measure):
    for _ in range(10):
        measure()  # warm-up
    samples = []
    for _ in range(runs):
        samples.append(measure())
        # Lets the application finish the open (status, window) before the next one.
        end = time.monotonic() + 0.02
        wait(lambda: time.monotonic() > end)
    return statistics.median(samples) * 1000


baseline = median_ms(time_echo)
hidden = median_ms(time_open)
app.Activate({}, dbus_interface="org.freedesktop.Application", signature="a{sv}")
end = time.monotonic() + 1.0
wait(lambda: time.monotonic() > end)
shown = median_ms(time_open)
print("echo baseline   %.3f ms" % baseline)
print("window hidden   %.3f ms  (%.2fx)" % (hidden, hidden / baseline))
print("window shown    %.3f ms  (%.2fx)" % (shown, shown / baseline))
