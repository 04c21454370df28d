#!/usr/bin/python3
"""The program as a screen reader gets it, through the Linux accessibility bus (AT-SPI).

Starts its own X server, a private D-Bus session and the AT-SPI bus, starts the program with
Qt's bridge on, and then works as a reader does: it walks each window's tree, opens the windows
and plays one whole run of each test by accessibility actions alone, checking at every step the
question, the option rows, the three status panels, the events a reader follows (each change
told once, the focus moved once at the end), and at the end the result and the total.

The program's controls live as long as it does, so each is looked up once by its role and name;
what it reads is asked afresh every time. A button's Press action is Qt's animated click, a
tenth of a second each, most of the run's time.

    reader_e2e.py PROGRAM          run the checks
    reader_e2e.py --dump PROGRAM   print each window's tree as the reader gets it
"""

import os
import shutil
import subprocess
import sys
import tempfile
import time
import traceback
import warnings
from functools import cached_property

INSIDE = "LADORIS_READER_INSIDE"
TITLE = "Ладорис: тесты о любви."


# --- The session: X server, D-Bus, AT-SPI bus -------------------------------------------------

def start_x_server(log):
    """An Xvfb of its own, on a display it picks itself: other runs may be starting theirs.
    It does not reset when its last client leaves: a program connecting meanwhile would find no
    server."""
    read_end, write_end = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x1024x24",
                               "-nolisten", "tcp", "-noreset"], stdout=log, stderr=log, pass_fds=(write_end,))
    os.close(write_end)
    with os.fdopen(read_end) as numbers:
        number = numbers.readline().strip()
    if not number:
        server.kill()
        server.wait()
        raise RuntimeError("Xvfb did not start (see its log)")
    return server, f":{number}"


def outer(argv):
    missing = [tool for tool in ("Xvfb", "dbus-run-session", "xdotool") if not shutil.which(tool)]
    if not accessibility_bus_launcher():
        missing.append("at-spi-bus-launcher")
    try:
        load_atspi()
    except (ImportError, ValueError):
        missing.append("python3-gi with gir1.2-atspi-2.0")
    if missing:
        print("missing: " + ", ".join(missing) + " (scripts/install-deps installs them)")
        return 1
    workdir = tempfile.mkdtemp(prefix="ladoris-reader-")
    xvfb_log = os.path.join(workdir, "xvfb.log")
    with open(xvfb_log, "w") as log:
        try:
            server, display = start_x_server(log)
        except RuntimeError as e:
            with open(xvfb_log) as text:
                print(f"FAIL: {e}\n{text.read()}")
            shutil.rmtree(workdir, ignore_errors=True)
            return 1
    try:
        env = dict(os.environ, DISPLAY=display, XDG_RUNTIME_DIR=workdir, **{INSIDE: workdir})
        env.pop("QT_QPA_PLATFORM", None)
        env.pop("DBUS_SESSION_BUS_ADDRESS", None)
        env.pop("AT_SPI_BUS_ADDRESS", None)
        try:
            run = subprocess.run(["dbus-run-session", "--", sys.executable, os.path.abspath(__file__)] + argv,
                                 env=env, timeout=540)
        except subprocess.TimeoutExpired:
            print("FAIL: the run took more than 540 s")
            return 1
        return run.returncode
    finally:
        server.terminate()
        server.wait()
        shutil.rmtree(workdir, ignore_errors=True)


def accessibility_bus_launcher():
    return next((p for p in ("/usr/libexec/at-spi-bus-launcher", "/usr/lib/at-spi2-core/at-spi-bus-launcher")
                 if os.path.exists(p)), None)


def start_accessibility_bus(workdir):
    launcher = accessibility_bus_launcher()
    log = open(os.path.join(workdir, "at-spi.log"), "w")
    bus = subprocess.Popen([launcher, "--launch-immediately"], stdout=log, stderr=log)
    from gi.repository import Gio, GLib
    session = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    deadline = time.monotonic() + 10
    while time.monotonic() < deadline:
        reply = session.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                                  "NameHasOwner", GLib.Variant("(s)", ("org.a11y.Bus",)), None,
                                  Gio.DBusCallFlags.NONE, -1, None)
        if reply.unpack()[0]:
            return bus
        time.sleep(0.05)
    raise RuntimeError("the AT-SPI bus did not start")


# --- Reading as a reader does -----------------------------------------------------------------

def load_atspi():
    import gi
    gi.require_version("Atspi", "2.0")
    from gi.repository import Atspi, GLib
    warnings.simplefilter("ignore", DeprecationWarning)
    return Atspi, GLib


Atspi = GLib = None


class Node:
    """What a reader gets from one accessible object, each part asked for when first read: every
    question is a round trip to the program."""

    def __init__(self, acc):
        self.acc = acc

    @cached_property
    def role(self):
        return self.acc.get_role_name()

    @cached_property
    def name(self):
        return self.acc.get_name() or ""

    @cached_property
    def description(self):
        return self.acc.get_description() or ""

    @cached_property
    def text(self):
        if not self.acc.get_text_iface():
            return None
        return Atspi.Text.get_text(self.acc, 0, Atspi.Text.get_character_count(self.acc))

    @cached_property
    def _states(self):
        return self.acc.get_state_set()

    @property
    def showing(self):
        return self._states.contains(Atspi.StateType.SHOWING)

    @property
    def enabled(self):
        return self._states.contains(Atspi.StateType.ENABLED)

    @property
    def focused(self):
        return self._states.contains(Atspi.StateType.FOCUSED)

    @cached_property
    def actions(self):
        if not self.acc.get_action_iface():
            return []
        return [Atspi.Action.get_action_name(self.acc, i) for i in range(Atspi.Action.get_n_actions(self.acc))]

    def row(self):
        parts = [self.role, repr(self.name)]
        if self.text is not None:
            parts.append("text " + repr(self.text))
        if self.description:
            parts.append("description " + repr(self.description))
        if not self.enabled:
            parts.append("disabled")
        return " ".join(parts)


def children(acc):
    for i in range(acc.get_child_count()):
        child = acc.get_child_at_index(i)
        if child is not None:
            yield child


def walk(acc, depth=0, in_menu=False):
    """(depth, Node) for the object and every descendant a reader can reach on screen, the
    items of the closed menus among them."""
    node = Node(acc)
    if depth > 0 and not node.showing and not in_menu and node.role != "popup menu":
        return
    yield depth, node
    for child in children(acc):
        yield from walk(child, depth + 1, in_menu or node.role == "popup menu")


def tree_text(acc):
    return "\n".join("  " * depth + node.row() for depth, node in walk(acc))


class Events:
    """The events a reader follows, as (type, role, name, description, data, shown): data is the
    inserted or removed text, or for a focus change whether the object gained the focus; shown is
    the text of a text box that gained it. A name change carries no name (Qt sends the object):
    the reader reads the name it has then."""

    KINDS = ("object:text-changed:insert", "object:text-changed:delete", "object:property-change:accessible-name",
             "object:property-change:accessible-description", "object:state-changed:focused")

    def __init__(self):
        self.seen = []
        self.pending = []
        self.listener = Atspi.EventListener.new(self._event)
        for kind in self.KINDS:
            self.listener.register(kind)

    def _event(self, event):
        try:
            source = event.source
            if event.type.startswith("object:state-changed:"):
                data = bool(event.detail1)
            else:
                data = event.any_data if isinstance(event.any_data, str) else None
                if data:
                    # Qt's text boxes send a paragraph break as U+2029, one character as "\n" is
                    # in the text the reader then reads.
                    data = data.replace("\u2029", "\n")
            role = source.get_role_name()
            # What a reader reads of a text box that takes the focus: its text.
            shown = None
            if role == "text" and event.type == "object:state-changed:focused" and data:
                shown = Atspi.Text.get_text(source, 0, Atspi.Text.get_character_count(source))
            self.seen.append((event.type, role, source.get_name() or "", source.get_description() or "", data, shown))
        except Exception:  # the source may be gone already
            pass

    def clear(self):
        self.settle(0)
        self.seen.clear()

    def settle(self, seconds=0.05):
        """The events once() waited for came once, now that the later ones are in too."""
        pump(seconds)
        pending, self.pending = self.pending, []
        for args in pending:
            n = self.count(*args)
            if n != 1:
                raise Failed(f"{args[0]} {args[2]!r} from the {args[1]} {args[3] or args[4]!r} came {n} times")

    def count(self, kind, role, data, name=None, description=None):
        """How many such events came; data is the inserted text, or the name read then."""
        n = 0
        for e in self.seen:
            value = e[2] if kind == "object:property-change:accessible-name" else e[4]
            if e[0] == kind and e[1] == role and value == data and (name is None or e[2] == name) and \
                    (description is None or e[3] == description):
                n += 1
        return n

    def has(self, kind, role, data, name=None, description=None):
        if self.count(kind, role, data, name, description):
            return True
        raise Failed("events seen: " + "; ".join(map(repr, self.seen[-12:])))

    def once(self, kind, role, data, name=None, description=None):
        """The event came; settle() checks that it came once, since a reader reads each out."""
        self.has(kind, role, data, name, description)
        self.pending.append((kind, role, data, name, description))
        return True

    def focus_gains(self):
        return [(e[1], e[2]) for e in self.seen if e[0] == "object:state-changed:focused" and e[4]]


def pump(seconds=0.0):
    context = GLib.MainContext.default()
    deadline = time.monotonic() + seconds
    while True:
        while context.iteration(False):
            pass
        if time.monotonic() >= deadline:
            return
        time.sleep(0.01)


class Failed(AssertionError):
    pass


def wait_for(condition, what, timeout=10.0):
    deadline = time.monotonic() + timeout
    last = None
    while True:
        pump()
        try:
            last = condition()
            if last:
                return last
        except Exception as e:  # an object gone or not there yet: try again
            last = e
        if time.monotonic() >= deadline:
            raise Failed(f"{what}: not so after {timeout} s (last: {last!r})")
        time.sleep(0.02)


def expect(actual, wanted, what):
    if actual != wanted:
        raise Failed(f"{what}: reader gets {actual!r}, expected {wanted!r}")


class Reader:
    def __init__(self, app):
        self.app = app
        self.events = Events()
        self.found = {}
        self.bars = {}

    def window(self, caption, timeout=5.0):
        def showing():
            for acc in children(self.app):
                node = Node(acc)
                if node.name == caption and node.showing:
                    return acc
            return None
        return wait_for(showing, f"window {caption!r} on screen", timeout)

    def gone(self, caption):
        wait_for(lambda: all(not (Node(a).name == caption and Node(a).showing) for a in children(self.app)),
                 f"window {caption!r} gone")

    @staticmethod
    def nodes(window):
        return [node for _, node in walk(window)]

    def find(self, window, role, name=None, description=None):
        """The control on screen, looked up once: the program's controls live as long as it does.
        What it reads is asked afresh."""
        key = (window.path, role, name, description)
        acc = self.found.get(key)
        if acc is not None:
            node = Node(acc)
            if node.showing:
                return node
        for _, node in walk(window):
            if node.role == role and (name is None or node.name == name) and \
                    (description is None or node.description == description):
                self.found[key] = node.acc
                return node
        raise Failed(f"no {role} {name or description!r} in the window")

    def press(self, window, role, name):
        node = self.find(window, role, name)
        if "Press" not in node.actions:
            raise Failed(f"{role} {name!r} offers no Press action ({node.actions})")
        if not node.enabled:
            raise Failed(f"{role} {name!r} is disabled")
        Atspi.Action.do_action(node.acc, node.actions.index("Press"))

    def panels(self, window):
        bar = self.bars.get(window.path)
        if bar is None:
            bars = [node for node in self.nodes(window) if node.role == "status bar"]
            if len(bars) != 1:
                raise Failed(f"{len(bars)} status bars in the window")
            bar = self.bars[window.path] = bars[0].acc
        return [Node(acc) for acc in children(bar)]


def check_readable(window):
    """Nothing a sighted user reads is hidden from the reader: labels, links and captioned
    buttons are named by what they show, labels and text boxes give it as their text."""
    for depth, node in walk(window):
        if depth > 0 and node.role in ("frame", "dialog", "unknown"):
            raise Failed(f"a {node.role} {node.name!r} inside the window: a reader takes it for a window, or nothing")
        if node.role == "label":
            if node.text is None:
                raise Failed(f"label {node.name!r} has no text")
            expect(node.name, node.text, f"label {node.text!r}: its name")
        elif node.role in ("push button", "link", "menu item", "list item"):
            if not node.name:
                raise Failed(f"a {node.role} without a name")
        elif node.role == "text" and node.text is None:
            raise Failed(f"text box {node.name!r} gives no text")
        elif node.role == "filler" and node.name and node.name != TITLE:
            raise Failed(f"a filler named {node.name!r}")


def check_rows(window, rows, what):
    """rows: (role, name, text, description); text or description None where not checked."""
    present = [(n.role, n.name, n.text, n.description) for n in Reader.nodes(window)]
    for role, name, text, description in rows:
        if not any(p[0] == role and p[1] == name and (text is None or p[2] == text) and
                   (description is None or p[3] == description) for p in present):
            raise Failed(f"{what}: no {role} {name!r}" + (f" with text {text!r}" if text is not None else "") +
                         (f" and description {description!r}" if description is not None else "") +
                         "\n  the reader gets:\n" + tree_text(window))


# --- The windows ------------------------------------------------------------------------------

MAIN_ROWS = [
    ("label", "Мудрые индийцы еще в древности говорили, чтобы", "Мудрые индийцы еще в древности говорили, чтобы", None),
    ("label", "добиться успеха нужно познать себя.", "добиться успеха нужно познать себя.", None),
    ("label", "Сделай первый шаг -", "Сделай первый шаг -", None),
    ("label", "Сайт посвящен:", "Сайт посвящен:", None),
    ("link", "психологическим тестам", None, None),
    ("link", "хиромантии", None, None),
    ("link", "и другим темам...", None, None),
    ("push button", "Первый тест", None, "Пройти тест \"Любишь или любит?\""),
    ("push button", "Второй тест", None, "Пройти тест \"Ты и секс\""),
    ("push button", "Третий тест", None, "Пройти тест \"...Ваше сексуальное влечение\""),
    ("push button", "Выход", None, None),
    ("menu item", "Меню", None, None),
    ("menu item", "Справка", None, None),
    ("menu item", "О программе...", None, None),
    ("image", "Логотип Korvessa", None, None),
]

ABOUT_ROWS = [
    ("label", "Сборник психологических тестов", "Сборник психологических тестов", None),
    ("link", "\"Ладорис: тесты о любви\"", None, None),
    ("label", "Версия 1.0.8 | 09.12.2001", "Версия 1.0.8 | 09.12.2001", None),
    ("label", "Автор:", "Автор:", None),
    ("label", "E-mail:", "E-mail:", None),
    ("label", "Web сайт:", "Web сайт:", None),
    ("push button", "ОК", None, None),
]

PANEL_MEANINGS = ["Всего вопросов", "Номер вопроса", "Очки"]


def check_panels(reader, window, wanted):
    """The three status panels read their texts, each with its meaning beside it."""
    panels = reader.panels(window)
    expect(len(panels), 3, "status panels")
    for panel, text, meaning in zip(panels, wanted, PANEL_MEANINGS):
        expect((panel.role, panel.name, panel.text, panel.description), ("label", text, text, meaning),
               f"status panel {meaning!r}")


def wait_panels(reader, window, wanted):
    wait_for(lambda: [p.text for p in reader.panels(window)] == wanted, f"status panels {wanted}")
    check_panels(reader, window, wanted)


class Run:
    """One test window played to its end: what the reader must get before and after each answer."""

    def __init__(self, reader, caption, count, prefix, question_box):
        self.reader, self.caption, self.count, self.prefix, self.box = reader, caption, count, prefix, question_box
        self.window = reader.window(caption)
        self.panels = [f"Всего вопросов: {count}", prefix + "1", ""]

    def question(self):
        return self.reader.find(self.window, "text", self.box).text

    def answer(self, button, number, score, question_changes=True):
        """Presses the answer button; the number and score panels then read number and score."""
        reader, before = self.reader, self.question()
        old_panels = list(self.panels)
        self.panels[1:] = [self.prefix + str(number), f"Очки: {score}"]
        reader.events.clear()
        reader.press(self.window, "push button", button)
        wait_panels(reader, self.window, self.panels)
        if question_changes:
            now = wait_for(lambda: (q := self.question()) != before and q, f"a new question after {button!r}")
            self.told(self.box, now, "the question")
        else:
            pump(0.1)
            expect(self.question(), before, "the question, between two picks")
        for index in (1, 2):
            if self.panels[index] != old_panels[index]:
                self.told_panel(index)
        return self.question()

    def told(self, box, text, what):
        wait_for(lambda: self.reader.events.once("object:text-changed:insert", "text", text, name=box),
                 f"{what}'s text-changed event")

    def told_panel(self, index):
        text, meaning = self.panels[index], PANEL_MEANINGS[index]
        events = self.reader.events
        wait_for(lambda: events.has("object:property-change:accessible-name", "label", text, description=meaning),
                 f"status panel {meaning!r}: name-changed event")
        wait_for(lambda: events.once("object:text-changed:insert", "label", text, description=meaning),
                 f"status panel {meaning!r}: text-changed event")

    def last_answer(self, button, total):
        """The last answer: the number panel stays, the score panel reads the total, and the
        focus moves once, straight to the result, which a reader reads at once."""
        self.reader.events.clear()
        self.reader.press(self.window, "push button", button)
        self.panels[2] = f"Очки: {total}"
        wait_panels(self.reader, self.window, self.panels)
        self.told_panel(2)
        result = ("text", "Результат")
        wait_for(lambda: result in self.reader.events.focus_gains(), "the focus on the result")
        pump(0.05)
        expect(self.reader.events.focus_gains(), [result], "focus moves after the last answer")
        if not self.reader.find(self.window, *result).focused:
            raise Failed("the result does not hold the focus")


def open_test(reader, main, button, caption):
    reader.press(main, "push button", button)
    reader.gone(TITLE)
    return reader.window(caption)


def test_main_window(reader):
    main = reader.window(TITLE)
    expect(Node(main).role, "frame", "the main window's role")
    check_rows(main, MAIN_ROWS, "main window")
    check_readable(main)


def test_about_box(reader):
    main = reader.window(TITLE)
    reader.press(main, "menu item", "О программе...")
    about = reader.window("О программе...")
    expect(Node(about).role, "dialog", "the About box's role")
    check_rows(about, ABOUT_ROWS, "About box")
    check_readable(about)
    reader.press(about, "push button", "ОК")
    reader.gone("О программе...")


LOVE_CAPTION = "Психологический тест \"Любишь или любит?\""
LOVE_BUTTONS = ["Да, это так", "Вероятно это так", "Вряд ли это так", "Это совсем не так"]  # 4, 3, 2, 1 points


def test_love_run(reader):
    main = reader.window(TITLE)
    window = open_test(reader, main, "Первый тест", LOVE_CAPTION)
    run = Run(reader, LOVE_CAPTION, 14, "Вы отвечаете на вопрос № ", "Утверждение")
    check_rows(window, [
        ("text", "Утверждение", "Я могу доверить ему (ей) абсолютно всё.", None),
        ("text", "Пояснение", None, None),
        *[("push button", b, None, None) for b in LOVE_BUTTONS],
        ("push button", "Выход из теста", None, None),
        ("push button", "Пройти заново", None, None),
        ("push button", "Выход из программы", None, None),
        ("push button", "Справка", None, None),
    ], "love test")
    check_readable(window)
    check_panels(reader, window, run.panels)
    score, seen = 0, {run.question()}
    for k in range(1, 14):
        code = (k - 1) % 4
        question = run.answer(LOVE_BUTTONS[code], k + 1, score)
        if question in seen:
            raise Failed(f"statement {k + 1} repeats an earlier one: {question!r}")
        seen.add(question)
        score += 4 - code
    score += 4 - 13 % 4
    run.last_answer(LOVE_BUTTONS[13 % 4], score)
    expect(score, 37, "the love run's total")
    closing = "Поздравляю, Вы прошли тест \"Любишь или любит?\"."
    wait_for(lambda: run.question() == closing, "the closing line")
    run.told("Тест пройден", closing, "the closing line")
    key = wait_for(lambda: (t := reader.find(window, "text", "Результат").text).startswith("Максимальная оценка") and t,
                   "the key in the second box, read as the result")
    run.told("Результат", key, "the key")
    for b in LOVE_BUTTONS:
        if reader.find(window, "push button", b).enabled:
            raise Failed(f"{b!r} still enabled after the end")
    check_readable(window)
    reader.press(window, "push button", "Выход из теста")
    reader.gone(LOVE_CAPTION)


SEX_CAPTION = "Психологический тест \"Ты и секс\"."
LETTERS = "АБВГДЕЖЗИК"
SEX_OPTIONS = [3, 3, 10, 3, 4, 3, 3, 3, 3, 3, 5, 3, 3, 3, 3, 3, 3, 6, 3, 6]
# The path: letter and points of each answer; question 3 takes three picks.
SEX_PATH = {1: [("А", 6)], 2: [("А", 5)], 3: [("Д", 7), ("К", 5), ("А", 6)], 4: [("А", 2)], 5: [("Г", 1)],
            6: [("А", 6)], 7: [("А", 1)], 8: [("А", 3)], 9: [("А", 3)], 10: [("А", 3)], 11: [("Д", 3)],
            12: [("А", 1)], 13: [("А", 7)], 14: [("А", 1)], 15: [("А", 1)], 16: [("А", 6)], 17: [("А", 6)],
            18: [("Е", 3)], 19: [("А", 5)], 20: [("Г", 4)]}


def check_options(reader, window, count, number):
    """The rows in use read their option with their letter; the rest are empty, their buttons off."""
    for i, letter in enumerate(LETTERS):
        row = reader.find(window, "text", f"Текст варианта {letter}")
        button = reader.find(window, "push button", f"Вариант {letter}")
        if i < count and not (row.text and button.enabled):
            raise Failed(f"question {number}: option {letter} reads {row.text!r}, its button "
                         f"{'enabled' if button.enabled else 'disabled'}")
        if i >= count and (row.text or button.enabled):
            raise Failed(f"question {number}: option {letter} beyond its {count} reads {row.text!r}")
    for letter in LETTERS:
        expect(reader.find(window, "label", f"{letter})").text, f"{letter})", f"question {number}: letter label")


def test_sex_run(reader):
    main = reader.window(TITLE)
    window = open_test(reader, main, "Второй тест", SEX_CAPTION)
    run = Run(reader, SEX_CAPTION, 20, "Вы отвечаете на вопрос № ", "Вопрос")
    expect(run.question(), "Нужно ли, по-твоему, убедиться в сексуальной совместимости, прежде чем "
                           "по-настоящему полюбить человека?", "question 1")
    check_readable(window)
    check_panels(reader, window, run.panels)
    check_options(reader, window, SEX_OPTIONS[0], 1)
    score, seen = 0, {run.question()}
    for number in range(1, 21):
        picks = SEX_PATH[number]
        for p, (letter, points) in enumerate(picks):
            last_pick = p == len(picks) - 1
            if number == 20:
                run.last_answer(f"Вариант {letter}", score + points)
            else:
                shown = number + 1 if last_pick else number
                question = run.answer(f"Вариант {letter}", shown, score, question_changes=last_pick)
                if last_pick:
                    if question in seen:
                        raise Failed(f"question {number + 1} repeats an earlier one")
                    seen.add(question)
                    check_options(reader, window, SEX_OPTIONS[number], number + 1)
            score += points
    expect(score, 85, "the sex run's total")
    closing = "Поздравляю, Вы прошли тест \"Ты и секс\""
    wait_for(lambda: run.question() == closing, "the closing line")
    result = wait_for(lambda: (r := reader.find(window, "text", "Результат")).showing and r.text, "the result")
    if not result.startswith(" Секс правит твоей жизнью"):
        raise Failed(f"the result for 85 reads {result[:60]!r}…")
    run.told("Результат", result, "the result")
    run.told("Тест пройден", closing, "the closing line")
    check_readable(window)
    reader.press(window, "push button", "Выход из теста")
    reader.gone(SEX_CAPTION)


# --- By the keyboard alone -----------------------------------------------------------------

def short(text, limit=72):
    text = " ".join((text or "").split("\n"))
    return text if len(text) <= limit else text[:limit - 1] + "…"


class Transcript:
    """What a reader says after each key, step by step, printed with the run: the focus it
    follows, with the name, description and text it reads there, and the changes it is told."""

    def __init__(self, reader, title):
        self.reader, self.lines = reader, [title]

    def heard(self, key):
        self.lines.append(f"[{key}]")
        for kind, role, name, description, data, shown in self.reader.events.seen:
            if kind == "object:state-changed:focused":
                if data:
                    line = f"focus: {role} «{name}»" + (f" — {short(description)}" if description else "")
                    self.lines.append(line + (f" = «{short(shown)}»" if shown is not None else ""))
            elif kind == "object:text-changed:insert":
                self.lines.append(f"  inserted into {role} «{name or description}»: «{short(data)}»")
            elif kind == "object:text-changed:delete":
                self.lines.append(f"  removed from {role} «{name or description}»: «{short(data)}»")
            elif kind == "object:property-change:accessible-name":
                self.lines.append(f"  name of {role}: «{short(name)}»")
            elif kind == "object:property-change:accessible-description":
                self.lines.append(f"  description of {role} «{name}»: «{short(description)}»")

    def print(self):
        print("\n".join("    " + line for line in self.lines))


def press_key(reader, log, key, until, what):
    """A key as the keyboard sends it, to whatever has the focus on the screen."""
    reader.events.clear()
    subprocess.run(["xdotool", "key", "--clearmodifiers", key], check=True)
    try:
        wait_for(until, f"{what} after {key}")
        pump(0.15)
    finally:
        log.heard(key)


def focused(reader, window, role, name):
    node = reader.find(window, role, name)
    return node.focused and node


def tab_to(reader, log, window, name):
    for _ in range(8):
        if focused(reader, window, "push button", name):
            return
        press_key(reader, log, "Tab", lambda: reader.events.focus_gains(), "a focus move")
    raise Failed(f"Tab never reaches {name!r}")


def answer_reads_its_option(reader, window, letter):
    """The focused answer button is described by its option's text, as the row shows it now."""
    button = reader.find(window, "push button", f"Вариант {letter}")
    row = reader.find(window, "text", f"Текст варианта {letter}")
    if not row.text:
        raise Failed(f"option {letter} shows no text")
    expect(button.description, row.text, f"the description of 'Вариант {letter}'")


def test_sex_by_keyboard(reader):
    """One whole run of "Ты и секс" by the keyboard: opened with Space, answered with Space on
    what has the focus, Tab to "Вариант Г" at question 3, whose third pick brings question 4 with
    three options; the result is read where the focus lands, a further Space keeps it, and the
    main window gets its focus back on the button that opened the test."""
    log = Transcript(reader, "What a reader hears in one run of \"Ты и секс\" by the keyboard:")
    try:
        main = reader.window(TITLE)
        tab_to(reader, log, main, "Второй тест")
        press_key(reader, log, "space", lambda: focused(reader, reader.window(SEX_CAPTION), "push button", "Вариант А"),
                  "the test open, the focus on its first answer")
        window = reader.window(SEX_CAPTION)
        run = Run(reader, SEX_CAPTION, 20, "Вы отвечаете на вопрос № ", "Вопрос")
        answer_reads_its_option(reader, window, "А")

        def on(number):
            return lambda: reader.panels(window)[1].text == run.prefix + str(number)
        for number in (2, 3):
            press_key(reader, log, "space", on(number), f"question {number}")
            answer_reads_its_option(reader, window, "А")
        for letter in "БВГ":
            press_key(reader, log, "Tab", lambda: focused(reader, window, "push button", f"Вариант {letter}"),
                      f"the focus on 'Вариант {letter}'")
            answer_reads_its_option(reader, window, letter)
        question3 = run.question()
        rows3 = {letter: reader.find(window, "text", f"Текст варианта {letter}").text for letter in LETTERS}
        for _ in range(2):
            press_key(reader, log, "space", lambda: reader.panels(window)[2].text.startswith("Очки"), "a pick")
            expect(run.question(), question3, "question 3 between its picks")
        # The third pick brings question 4, whose three options turn "Вариант Г" off: the focus
        # goes to the nearest answer, not on to "Выход из теста".
        press_key(reader, log, "space", on(4), "question 4")
        wait_for(lambda: focused(reader, window, "push button", "Вариант В"), "the focus on 'Вариант В'")
        expect(reader.events.focus_gains(), [("push button", "Вариант В")], "the focus moves at question 4")
        answer_reads_its_option(reader, window, "В")
        # What goes is told as it was, each row once.
        removed = [(e[2], e[4]) for e in reader.events.seen if e[0] == "object:text-changed:delete" and e[1] == "text"]
        expect(sorted(removed), sorted([("Вопрос", question3)] + [(f"Текст варианта {letter}", rows3[letter])
                                                                  for letter in LETTERS]),
               "the texts removed at question 4")
        for number in range(5, 21):
            press_key(reader, log, "space", on(number), f"question {number}")
        press_key(reader, log, "space", lambda: focused(reader, window, "text", "Результат"), "the focus on the result")
        result = reader.find(window, "text", "Результат")
        if not result.text.startswith(" Секс правит твоей жизнью"):
            raise Failed(f"the result for 91 reads {short(result.text)!r}")
        expect(reader.events.focus_gains(), [("text", "Результат")], "the focus moves after the last answer")
        expect(reader.panels(window)[2].text, "Очки: 91", "the total")
        expect([e[4] for e in reader.events.seen if e[0] == "object:text-changed:insert" and e[1] == "label"
                and e[3] == "Очки"], ["Очки: 91"], "the score panel's changes at the end")
        # One Space too many: nothing happens, the result stays on screen.
        reader.events.clear()
        subprocess.run(["xdotool", "key", "--clearmodifiers", "space"], check=True)
        pump(0.5)
        log.heard("space")
        reader.window(SEX_CAPTION)
        expect(reader.events.focus_gains(), [], "the focus after a Space on the result")
        expect(reader.find(window, "text", "Результат").text, result.text, "the result after a Space on it")
        press_key(reader, log, "Tab", lambda: focused(reader, window, "push button", "Выход из теста"),
                  "the focus on 'Выход из теста'")
        press_key(reader, log, "space", lambda: focused(reader, reader.window(TITLE), "push button", "Второй тест"),
                  "the main window back, the focus on 'Второй тест'")
    finally:
        log.print()


def test_love_by_space(reader):
    """"Любишь или любит?" opened and answered with Space alone: the result is read at the end,
    and the Space after it leaves the window open."""
    main = reader.window(TITLE)
    log = Transcript(reader, "")
    tab_to(reader, log, main, "Первый тест")
    press_key(reader, log, "space", lambda: focused(reader, reader.window(LOVE_CAPTION), "push button", "Да, это так"),
              "the test open")
    window = reader.window(LOVE_CAPTION)
    for number in range(2, 15):
        press_key(reader, log, "space", lambda: reader.panels(window)[1].text == f"Вы отвечаете на вопрос № {number}",
                  f"statement {number}")
    press_key(reader, log, "space", lambda: focused(reader, window, "text", "Результат"), "the focus on the result")
    if not reader.find(window, "text", "Результат").text.startswith("Максимальная оценка"):
        raise Failed("the result box shows no key")
    expect(reader.panels(window)[2].text, "Очки: 56", "the total")
    subprocess.run(["xdotool", "key", "--clearmodifiers", "space"], check=True)
    pump(0.5)
    reader.window(LOVE_CAPTION)
    reader.press(window, "push button", "Выход из теста")
    reader.gone(LOVE_CAPTION)


DRIVE_CAPTION = "Психологический тест \"Насколько сильно ваше сексуальное влечение?\""
DRIVE_REVERSED = {2, 3, 21}  # "Нет" earns the point


def test_drive_run(reader):
    """Answered Да, Нет, Да, … to the end; left by "Выход из программы", which ends the program."""
    main = reader.window(TITLE)
    window = open_test(reader, main, "Третий тест", DRIVE_CAPTION)
    prefix = "Вы отвечаете на вопрос №  "
    run = Run(reader, DRIVE_CAPTION, 23, prefix, "Вопрос")
    expect(run.question(), "Вы занимаетесь любовью хотя бы раз в день?", "question 1")
    check_readable(window)
    check_panels(reader, window, run.panels)
    score, seen = 0, {run.question()}
    for number in range(1, 24):
        yes = number % 2 == 1
        point = 1 if yes != (number in DRIVE_REVERSED) else 0
        if number == 23:
            run.last_answer("Да", score + point)
        else:
            question = run.answer("Да" if yes else "Нет", number + 1, score)
            if question in seen:
                raise Failed(f"question {number + 1} repeats an earlier one")
            seen.add(question)
        score += point
    expect(score, 11, "the drive run's total")
    result = wait_for(lambda: (q := run.question()).startswith(" У вас сильное сексуальное влечение") and q,
                      "the result for 11 in the question box")
    run.told("Результат", result, "the result")
    for b in ("Да", "Нет"):
        if reader.find(window, "push button", b).enabled:
            raise Failed(f"{b!r} still enabled after the end")
    check_readable(window)


HELP_CAPTION = "Справка — " + TITLE
DRIVE_TOPIC = "Тест «Насколько сильно ваше сексуальное влечение?»"


def help_page(reader, viewer, title):
    """The page as the reader gets it once it shows the topic: the document named by its
    title, its text beginning with it, the topic list on its entry."""
    def shown():
        page = reader.find(viewer, "document frame")
        return page.name == title and (page.text or "").startswith(title) and page
    page = wait_for(shown, f"the help page {title!r}")
    topics = reader.find(viewer, "list", "Разделы справки")
    chosen = [Node(acc).name for acc in children(topics.acc)
              if acc.get_state_set().contains(Atspi.StateType.SELECTED)]
    expect(chosen, [title], "the topic chosen in the list")
    links = [Node(acc) for acc in children(page.acc)]
    for link in links:
        expect(link.role, "link", "a child of the help page")
        if not link.name or link.name not in page.text or link.actions != ["Press"] or not link.showing:
            raise Failed(f"link {link.name!r} (actions {link.actions}) is not a link of the page")
    return page, links


def test_help_viewer(reader):
    """Opened from a test window's help button; reads as a document beside a topic list, its
    links followed by their Press action, its history stepped through by named buttons."""
    main = reader.window(TITLE)
    window = open_test(reader, main, "Третий тест", DRIVE_CAPTION)
    reader.events.clear()
    reader.press(window, "push button", "Справка")
    viewer = reader.window(HELP_CAPTION)
    expect(Node(viewer).role, "frame", "the help viewer's role")
    check_rows(viewer, [("push button", "Назад", None, None), ("push button", "Вперёд", None, None)], "help viewer")
    items = [Node(acc) for acc in children(reader.find(viewer, "list", "Разделы справки").acc)]
    expect([(i.role, i.name) for i in items],
           [("list item", t) for t in ("Содержание", "Главное окно", "Тест «Любишь или любит?»", "Тест «Ты и секс»",
                                       DRIVE_TOPIC)], "the topic list")
    page, links = help_page(reader, viewer, DRIVE_TOPIC)
    expect([link.name for link in links], ["главное окно"], "the links of the drive test's page")
    expect([Node(acc).role for acc in children(page.acc.get_parent())][:2], ["list", "document frame"],
           "the reading order: the topic list on the left, then the page")
    check_readable(viewer)
    back, forward = reader.find(viewer, "push button", "Назад"), reader.find(viewer, "push button", "Вперёд")
    if back.enabled or forward.enabled:
        raise Failed("Назад or Вперёд enabled on the first page")

    reader.events.clear()
    Atspi.Action.do_action(links[0].acc, 0)
    page, links = help_page(reader, viewer, "Главное окно")
    wait_for(lambda: reader.events.has("object:property-change:accessible-name", "document frame", "Главное окно"),
             "the page's name-changed event")
    inserted = wait_for(lambda: [e[4] for e in reader.events.seen
                                 if e[0] == "object:text-changed:insert" and e[1] == "document frame"],
                        "the page's text-changed event")
    expect(inserted, [page.text], "the new page as told")
    if len(links) < 3:
        raise Failed(f"the main window's page has the links {[link.name for link in links]}")
    wait_for(lambda: reader.find(viewer, "push button", "Назад").enabled, "Назад after following a link")

    reader.press(viewer, "push button", "Назад")
    help_page(reader, viewer, DRIVE_TOPIC)
    wait_for(lambda: reader.find(viewer, "push button", "Вперёд").enabled, "Вперёд after going back")
    check_readable(viewer)
    reader.press(window, "push button", "Выход из теста")
    reader.gone(DRIVE_CAPTION)


# --- Boundary calls: what any client on the bus may ask -----------------------------------------

INT_MIN, INT_MAX = -2**31, 2**31 - 1
UINT_MAX = 2**32 - 1
# Main-thread time one call may take in the program: a few milliseconds. Its own processor time,
# not the time to the answer, which a loaded machine stretches without the program doing more.
CALL_BUDGET_MS = 20
CALL_TIMEOUT_MS = 5000


class Bus:
    """The program's objects as plain D-Bus calls on the accessibility bus, below libatspi, which
    checks and caches: whatever a client sends reaches the program as sent."""

    def __init__(self, pid):
        from gi.repository import Gio
        self.Gio, self.pid = Gio, pid
        session = Gio.bus_get_sync(Gio.BusType.SESSION, None)
        address = session.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress", None,
                                    GLib.VariantType("(s)"), Gio.DBusCallFlags.NONE, -1, None).unpack()[0]
        flags = Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION
        self.connection = Gio.DBusConnection.new_for_address_sync(address, flags, None, None)
        self.name = self._program_name()
        self.methods = {}  # interface -> [(method, argument types)], from the program's introspection

    def call(self, path, interface, method, signature="", args=(), timeout=CALL_TIMEOUT_MS, name=None):
        """(reply or None, error or None, milliseconds to the answer, milliseconds of the program's
        main thread meanwhile)."""
        parameters = GLib.Variant(f"({signature})", tuple(args)) if signature else None
        cpu, t0 = self.main_thread_ns(), time.monotonic()
        try:
            reply, error = self.connection.call_sync(name or self.name, path, interface, method, parameters, None,
                                                     self.Gio.DBusCallFlags.NONE, timeout, None), None
        except GLib.Error as e:
            reply, error = None, e.message
        wall = (time.monotonic() - t0) * 1000
        return reply, error, wall, (self.main_thread_ns() - cpu) / 1e6

    def main_thread_ns(self):
        with open(f"/proc/{self.pid}/schedstat") as stat:
            return int(stat.read().split()[0])

    def _program_name(self):
        reply, error, _, _ = self.call("/org/a11y/atspi/accessible/root", "org.a11y.atspi.Accessible", "GetChildren",
                                       name="org.a11y.atspi.Registry")
        if error:
            raise Failed(f"the registry's applications: {error}")
        for name, _ in reply.unpack()[0]:
            pid, error, _, _ = self.call("/org/freedesktop/DBus", "org.freedesktop.DBus", "GetConnectionUnixProcessID",
                                         "s", (name,), name="org.freedesktop.DBus")
            if not error and pid.unpack()[0] == self.pid:
                return name
        raise Failed("the program is not among the registry's applications")

    def objects(self):
        """Every object of the program, hidden windows' included, as (path, interfaces)."""
        seen, queue, found = set(), ["/org/a11y/atspi/accessible/root"], []
        while queue:
            path = queue.pop()
            if path in seen or path == "/org/a11y/atspi/null":
                continue
            seen.add(path)
            reply, error, _, _ = self.call(path, "org.a11y.atspi.Accessible", "GetInterfaces")
            if error:
                continue  # gone meanwhile
            found.append((path, reply.unpack()[0]))
            self._introspect(path)
            reply, error, _, _ = self.call(path, "org.a11y.atspi.Accessible", "GetChildren")
            if not error:
                queue.extend(child for owner, child in reply.unpack()[0] if owner == self.name)
        return found

    def _introspect(self, path):
        import xml.etree.ElementTree as ElementTree
        reply, error, _, _ = self.call(path, "org.freedesktop.DBus.Introspectable", "Introspect")
        if error:
            return
        for interface in ElementTree.fromstring(reply.unpack()[0]).iter("interface"):
            name = interface.get("name")
            if name in self.methods or not name.startswith("org.a11y.atspi."):
                continue
            self.methods[name] = [(m.get("name"), [a.get("type") for a in m.iter("arg") if a.get("direction") != "out"])
                                  for m in interface.iter("method")]


def boundary_arguments(types):
    """Argument lists for one method: each integer argument in turn at each boundary, the others
    0, then all of them at each boundary at once. None for a method without integers."""
    values = {"i": [-1, -2, 1, INT_MIN, INT_MAX, 1000000], "u": [UINT_MAX, 1000], "n": [-32768, 32767]}
    defaults = {"i": 0, "u": 0, "n": 0, "s": "", "b": False, "d": 0.0}
    if not any(t in values for t in types) or any(t not in defaults for t in types):
        return None
    base = [defaults[t] for t in types]
    rows = []
    for k, t in enumerate(types):
        for v in values.get(t, []):
            rows.append(base[:k] + [v] + base[k + 1:])
    for v in (INT_MIN, -1, INT_MAX):
        rows.append([v if t == "i" else base[k] for k, t in enumerate(types)])
    return rows


def readings(bus, objects):
    """What each object reads, to see that no boundary call changed it."""
    out = {}
    for path, interfaces in objects:
        name, _, _, _ = bus.call(path, "org.freedesktop.DBus.Properties", "Get", "ss",
                                 ("org.a11y.atspi.Accessible", "Name"))
        text = None
        if "org.a11y.atspi.Text" in interfaces:
            text, _, _, _ = bus.call(path, "org.a11y.atspi.Text", "GetText", "ii", (0, -1))
        out[path] = (name.unpack() if name else None, text.unpack() if text else None)
    return out


def test_boundary_calls(reader):
    """Every method of every interface the program's objects expose, with boundary integers:
    negative, past the end, INT_MAX. Each is answered at once, changes nothing a reader reads,
    and the program answers as before afterwards."""
    bus = Bus(reader.program.pid)
    objects = bus.objects()
    before = readings(bus, objects)
    slowest = (0.0, 0.0, "")
    calls = 0
    for path, interfaces in objects:
        for interface in interfaces:
            for method, types in bus.methods.get(interface, []):
                for args in boundary_arguments(types) or []:
                    what = f"{interface.rsplit('.', 1)[1]}.{method}({', '.join(map(repr, args))}) on {path}"
                    _, error, wall, cpu = bus.call(path, interface, method, "".join(types), args)
                    calls += 1
                    if reader.program.poll() is not None:
                        raise Failed(f"{what}: the program ended with {reader.program.returncode}")
                    if error and "Timeout" in error or wall >= CALL_TIMEOUT_MS:
                        raise Failed(f"{what}: no answer within {CALL_TIMEOUT_MS} ms")
                    if cpu > CALL_BUDGET_MS:
                        raise Failed(f"{what}: took {cpu:.1f} ms of the program's main thread")
                    slowest = max(slowest, (cpu, wall, what))
    after = readings(bus, objects)
    for path in before:
        expect(after.get(path), before[path], f"what {path} reads after the boundary calls")
    _, error, wall, _ = bus.call("/org/a11y/atspi/accessible/root", "org.a11y.atspi.Accessible", "GetChildren")
    if error:
        raise Failed(f"the program after the boundary calls: {error}")
    print(f"     {calls} boundary calls on {len(objects)} objects; the costliest: {slowest[0]:.2f} ms of the "
          f"program's time, answered in {slowest[1]:.1f} ms: {slowest[2]}")


def dump_trees(reader):
    """Each window's tree, for reading by a person."""
    main = reader.window(TITLE)
    print(tree_text(main))
    reader.press(main, "menu item", "О программе...")
    about = reader.window("О программе...")
    print(tree_text(about))
    reader.press(about, "push button", "ОК")
    reader.gone("О программе...")
    for button, caption in (("Первый тест", LOVE_CAPTION), ("Второй тест", SEX_CAPTION), ("Третий тест", DRIVE_CAPTION)):
        window = open_test(reader, reader.window(TITLE), button, caption)
        print(tree_text(window))
        reader.press(window, "push button", "Справка")
        viewer = reader.window(HELP_CAPTION)
        if button == "Первый тест":
            print(tree_text(viewer))
        reader.press(window, "push button", "Выход из теста")
        reader.gone(caption)


def inner(argv):
    global Atspi, GLib
    dump = argv[:1] == ["--dump"]
    if dump:
        argv = argv[1:]
    if len(argv) != 1:
        print(__doc__)
        return 2
    workdir = os.environ[INSIDE]
    bus = start_accessibility_bus(workdir)
    Atspi, GLib = load_atspi()
    Atspi.init()
    program_log = open(os.path.join(workdir, "program.log"), "w")
    env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_ACCESSIBILITY="1", QT_QPA_PLATFORM="xcb")
    program = subprocess.Popen([argv[0]], env=env, stdout=program_log, stderr=subprocess.STDOUT)
    started = time.monotonic()
    failed = passed = 0
    try:
        def application():
            if program.poll() is not None:
                raise Failed(f"the program ended at start with {program.returncode}")
            desktop = Atspi.get_desktop(0)
            desktop.clear_cache()
            for acc in children(desktop):
                if acc.get_process_id() == program.pid:
                    return acc
            return None
        try:
            # Long enough for a busy machine: the program starts in well under a second.
            app = wait_for(application, "the program on the accessibility bus", 30)
        except Failed as e:
            failed += 1
            print(f"FAIL start: {e}")
            return 1
        app.set_cache_mask(Atspi.Cache.NONE)
        reader = Reader(app)
        reader.program = program
        if dump:
            dump_trees(reader)
            return 0
        for test in (test_main_window, test_about_box, test_love_run, test_sex_run, test_sex_by_keyboard,
                     test_love_by_space, test_help_viewer, test_drive_run, test_boundary_calls):
            t0 = time.monotonic()
            try:
                test(reader)
                reader.events.settle()
                passed += 1
                print(f"ok   {test.__name__} ({time.monotonic() - t0:.1f} s)")
            except Exception:
                failed += 1
                print(f"FAIL {test.__name__}")
                traceback.print_exc(file=sys.stdout)
                break  # the windows are left in an unknown state
        if not failed:
            # "Выход из программы" in the finished third test ends the program.
            window = reader.window(DRIVE_CAPTION)
            reader.press(window, "push button", "Выход из программы")
            try:
                code = program.wait(10)
                expect(code, 0, "the program's exit code")
                passed += 1
                print("ok   exit_program")
            except (subprocess.TimeoutExpired, Failed) as e:
                failed += 1
                print(f"FAIL exit_program: {e}")
    finally:
        if program.poll() is None:
            program.kill()
        program.wait()
        bus.terminate()
        bus.wait()
        program_log.close()
        if failed:
            for name in ("program.log", "at-spi.log"):
                with open(os.path.join(workdir, name)) as log:
                    print(f"{name}:\n" + log.read())
    print(f"reader: {time.monotonic() - started:.1f} s")
    print(f"{passed} passed, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    if os.environ.get(INSIDE):
        sys.exit(inner(sys.argv[1:]))
    sys.exit(outer(sys.argv[1:]))
