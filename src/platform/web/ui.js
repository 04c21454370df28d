// The page's side of the web platform: it makes and changes DOM elements as the program asks,
// and hands the user's acts to the program as they come. What an act does, where the focus goes,
// which window takes input and what a reader is told are the program's to decide; nothing here
// does more than draw them and report.
//
// Runs before the program starts (emcc --pre-js), in the scope of the generated module.

var Ui = (function () {
  'use strict';

  const els = [null];  // element ids as the program holds them: 0 is none
  const add = (e) => { els.push(e); return els.length - 1; };
  const el = (id) => els[id];
  const doc = document;
  let desktop = null;
  let taskbar = null;
  let zTop = 10;
  // Set while the program itself moves the focus: the focus event it raises is no news to it.
  let quiet = 0;
  let refusedPress = false;
  let menuOpen = null;  // the open menu: {bar, root, popup, back}
  let tip = null, tipTimer = 0;
  let active = 0;  // the window that last took the focus or a press, by its form id

  const forms = new Map();  // form id → {win, client, formId}
  const ofWindow = (node) => node && node.closest ? node.closest('.window') : null;
  const call = (name, ...args) => Module['_' + name](...args);

  function css(color) { return 'rgb(' + color.join(',') + ')'; }

  // ---- Start-up: the files the program reads and the fonts it measures in ----------------------

  const fontFaces = [
    // Before the program starts: the windows measure their labels in these.
    ['LadorisSans', 'LiberationSans-Regular.ttf', 'normal', 'normal', true],
    ['LadorisSans', 'LiberationSans-Bold.ttf', 'bold', 'normal', true],
    ['LadorisSerif', 'LiberationSerif-BoldItalic.ttf', 'bold', 'italic', true],
    // The help's emphasis: loaded as a page first uses it.
    ['LadorisSans', 'LiberationSans-Italic.ttf', 'normal', 'italic', false],
    ['LadorisSans', 'LiberationSans-BoldItalic.ttf', 'bold', 'italic', false],
  ];

  function startLoading() {
    const waits = [];
    // (No destructuring in loops: this emscripten's JavaScript minifier drops it.)
    for (const f of fontFaces) {
      const face = new FontFace(f[0], 'url(fonts/' + f[1] + ')', {weight: f[2], style: f[3]});
      doc.fonts.add(face);
      // A face that fails leaves the next family of the stack: the program still runs.
      if (f[4]) waits.push(face.load().catch(() => {}));
    }
    // The help file goes where the program looks for it; if it cannot be fetched the help says so.
    waits.push(fetch('Lovehelp.hlp', {credentials: 'same-origin', cache: 'no-cache'})
      .then((r) => r.ok ? r.arrayBuffer() : null)
      .then((data) => { Ui.helpFile = data; })
      .catch(() => { Ui.helpFile = null; }));
    // The splash is painted once, at once: its picture must be there by then.
    const splash = new Image();
    splash.src = 'pictures/splash.jpg';
    waits.push(splash.decode().catch(() => {}));
    return Promise.all(waits);
  }

  function installFiles() {
    FS.mkdir('/ladoris');
    if (Ui.helpFile) FS.writeFile('/ladoris/Lovehelp.hlp', new Uint8Array(Ui.helpFile));
  }

  // ---- The page ------------------------------------------------------------------------------------

  function init() {
    desktop = doc.getElementById('desktop');
    taskbar = doc.getElementById('taskbar');
    doc.addEventListener('keydown', onKeyDown, true);
    doc.addEventListener('keyup', onKeyUp, true);
    doc.addEventListener('focusin', onFocusIn, true);
    doc.addEventListener('pointerdown', onPointerDown, true);
    doc.addEventListener('mousedown', onMouseDown, true);
    doc.addEventListener('click', onClickCapture, true);
    doc.addEventListener('pointerup', onPointerUp, true);
    window.addEventListener('resize', () => call('ladoris_viewport_changed'));
  }

  function available() {
    const r = desktop.getBoundingClientRect();
    return [Math.floor(r.width), Math.floor(r.height)];
  }

  function setPalette(p) {
    const s = doc.documentElement.style;
    for (const k in p) s.setProperty('--' + k, css(p[k]));
  }

  function openUrl(address) {
    // A new tab that cannot reach back into this page, whatever the address opens.
    const a = doc.createElement('a');
    a.href = address;
    a.target = '_blank';
    a.rel = 'noopener noreferrer';
    a.click();
  }

  function afterPaint(done) {
    requestAnimationFrame(() => setTimeout(done, 0));
  }

  // Whether the program takes input: for whoever watches the page (its tests).
  function setState(state) { doc.body.dataset.state = state; }

  function ended(texts) {
    setState('ended');
    desktop.hidden = true;
    taskbar.hidden = true;
    hideTip();
    const page = doc.getElementById('ended');
    page.querySelector('h1').textContent = texts[0];
    page.querySelector('p').textContent = texts[1];
    const again = page.querySelector('button');
    again.textContent = texts[2];
    again.onclick = () => location.reload();
    page.hidden = false;
    again.focus();
  }

  // A window is moved by its caption, as a window manager moves it; some of the caption stays on
  // the page, so that it can always be taken again.
  function makeMovable(win, cap) {
    cap.addEventListener('pointerdown', (e) => {
      if (e.button !== 0 || e.target.closest('.box')) return;
      const startX = e.clientX, startY = e.clientY;
      const left = win.offsetLeft, top = win.offsetTop;
      cap.setPointerCapture(e.pointerId);
      const move = (m) => {
        const page = desktop.getBoundingClientRect();
        const x = Math.max(40 - win.getBoundingClientRect().width, Math.min(left + m.clientX - startX, page.width - 40));
        const y = Math.max(0, Math.min(top + m.clientY - startY, page.height - 20));
        win.style.left = x + 'px';
        win.style.top = y + 'px';
      };
      const end = () => {
        cap.removeEventListener('pointermove', move);
        cap.removeEventListener('pointerup', end);
        cap.removeEventListener('pointercancel', end);
      };
      cap.addEventListener('pointermove', move);
      cap.addEventListener('pointerup', end);
      cap.addEventListener('pointercancel', end);
    });
  }

  // ---- Windows -------------------------------------------------------------------------------------

  function createWindow(formId, name, caption, bar, clientWidth, clientHeight, font, icon, texts) {
    const win = doc.createElement('section');
    win.className = 'window';
    win.hidden = true;
    win.tabIndex = -1;
    win.dataset.form = formId;
    win.dataset.formName = name;
    const titleId = 'title-' + formId;
    if (bar.shown) {
      const cap = doc.createElement('div');
      cap.className = 'caption';
      if (bar.systemMenu && icon) {
        const img = doc.createElement('img');
        img.className = 'icon';
        img.src = icon;
        img.alt = '';
        cap.appendChild(img);
      }
      const title = doc.createElement('span');
      title.className = 'title';
      title.id = titleId;
      title.textContent = caption;
      cap.appendChild(title);
      const box = (cls, label, glyph, act) => {
        const b = doc.createElement('button');
        b.type = 'button';
        b.className = 'box ' + cls;
        b.tabIndex = -1;
        b.setAttribute('aria-label', label);
        b.textContent = glyph;
        b.addEventListener('click', (e) => { e.stopPropagation(); call(act, formId); });
        cap.appendChild(b);
      };
      if (bar.minimise) box('minimise', texts[0], '\u2013', 'ladoris_minimise');
      if (bar.close) box('close', texts[1], '\u00d7', 'ladoris_close_box');
      win.appendChild(cap);
      makeMovable(win, cap);
      win.setAttribute('aria-labelledby', titleId);
    } else {
      win.classList.add('bare');
    }
    const client = doc.createElement('div');
    client.className = 'client';
    client.style.width = clientWidth + 'px';
    client.style.height = clientHeight + 'px';
    client.style.font = font;
    win.appendChild(client);
    desktop.appendChild(win);
    const id = add(win);
    const clientId = add(client);
    forms.set(formId, {win: win, client: client, formId: formId, minimised: false, tab: null});
    return [id, clientId];
  }

  function windowRole(id, role, modal) {
    const win = el(id);
    if (role) win.setAttribute('role', role); else win.removeAttribute('role');
    if (modal) win.setAttribute('aria-modal', 'true'); else win.removeAttribute('aria-modal');
  }

  function showWindow(id, shown) {
    const win = el(id);
    const f = forms.get(+win.dataset.form);
    if (f) f.minimised = false;
    win.hidden = !shown;
    win.classList.remove('minimised');
    if (shown) raise(id);
    else if (win.contains(doc.activeElement)) doc.activeElement.blur();
    if (!shown) hideTip();
    if (menuOpen && win.contains(menuOpen.bar)) closeMenu(false);
    updateTaskbar();
  }

  function raise(id) {
    const win = el(id);
    win.style.zIndex = String(++zTop);
  }

  // The frame's size as laid out, before any scaling.
  function frameSize(id) {
    const win = el(id);
    return [win.offsetWidth, win.offsetHeight];
  }

  function place(id, left, top, scale) {
    const s = el(id).style;
    s.left = left + 'px';
    s.top = top + 'px';
    s.transform = scale === 1 ? '' : 'scale(' + scale + ')';
  }

  // A blocked window takes no input, but its caption is the window manager's, which still acts on
  // it (a press there brings the modal window forward; the close box asks the program, which
  // refuses).
  function setInert(id, inert) {
    const win = el(id);
    for (const part of win.children) if (!part.classList.contains('caption')) part.inert = inert;
    win.classList.toggle('blocked', inert);
  }

  function minimise(id, minimised) {
    const win = el(id);
    const f = forms.get(+win.dataset.form);
    if (f) f.minimised = minimised;
    win.classList.toggle('minimised', minimised);
    if (minimised && win.contains(doc.activeElement)) doc.activeElement.blur();
    updateTaskbar();
  }

  // The windows that stand for the program on the taskbar, each a button that brings it back.
  function setTaskbarEntry(formId, caption, stands) {
    const f = forms.get(formId);
    if (!f) return;
    f.stands = stands;
    f.caption = caption;
    updateTaskbar();
  }

  function updateTaskbar() {
    if (!taskbar) return;
    for (const f of forms.values()) {
      const want = f.stands && !f.win.hidden;
      if (want && !f.tab) {
        f.tab = doc.createElement('button');
        f.tab.type = 'button';
        f.tab.tabIndex = -1;
        f.tab.textContent = f.caption;
        f.tab.addEventListener('click', () => call('ladoris_activate', f.formId));
        taskbar.appendChild(f.tab);
      } else if (!want && f.tab) {
        f.tab.remove();
        f.tab = null;
      }
      if (f.tab) f.tab.setAttribute('aria-pressed', String(!f.minimised && f.win.classList.contains('active')));
    }
  }

  function focus(id) {
    const e = el(id);
    if (!e || ofWindow(e).hidden) return;
    ++quiet;
    try {
      e.focus({preventScroll: true});
    } finally {
      --quiet;
    }
    markActive(ofWindow(e));
  }

  function markActive(win) {
    if (!win) return;
    for (const w of desktop.querySelectorAll('.window.active')) if (w !== win) w.classList.remove('active');
    win.classList.add('active');
    if (win.dataset.form) active = +win.dataset.form;
    updateTaskbar();
  }

  function focusIsNowhere() {
    const a = doc.activeElement;
    return !a || a === doc.body || !desktop.contains(a);
  }

  function focusInside(id) { return el(id).contains(doc.activeElement); }

  // ---- Controls ------------------------------------------------------------------------------------

  const Kind = {Label: 0, Link: 1, Button: 2, SpeedButton: 3, Memo: 4, OptionRow: 5, Panel: 6, Bevel: 7,
                Picture: 8, Animation: 9, StatusBar: 10};

  function createControl(formId, parentId, kind, name) {
    let e;
    switch (kind) {
      case Kind.Label: e = doc.createElement('span'); e.className = 'label'; break;
      case Kind.Link:
        e = doc.createElement('span');
        e.className = 'label link';
        e.setAttribute('role', 'link');
        break;
      case Kind.Button:
      case Kind.SpeedButton:
        e = doc.createElement('button');
        e.type = 'button';
        e.className = kind === Kind.Button ? 'button' : 'button speed';
        break;
      case Kind.Memo:
        e = doc.createElement('textarea');
        e.className = 'memo';
        e.readOnly = true;
        e.spellcheck = false;
        break;
      case Kind.OptionRow:
        // A read-only text box that takes neither the focus nor the mouse: its text is its value.
        e = doc.createElement('div');
        e.className = 'row';
        e.setAttribute('role', 'textbox');
        e.setAttribute('aria-readonly', 'true');
        break;
      case Kind.Panel: e = doc.createElement('div'); e.className = 'panel'; break;
      case Kind.Bevel: e = doc.createElement('div'); e.className = 'bevel'; break;
      case Kind.Picture:
      case Kind.Animation:
        e = doc.createElement('img');
        e.className = 'picture';
        e.alt = '';
        e.draggable = false;
        break;
      case Kind.StatusBar:
        e = doc.createElement('div');
        e.className = 'statusbar';
        // Each panel's change is told once, as it comes, and only the panel that changed.
        e.setAttribute('role', 'status');
        e.setAttribute('aria-live', 'polite');
        e.setAttribute('aria-atomic', 'false');
        break;
    }
    e.dataset.name = name;
    const id = add(e);
    e.dataset.id = id;
    el(parentId).appendChild(e);
    if (kind === Kind.Link || kind === Kind.Button || kind === Kind.SpeedButton) {
      e.addEventListener('click', (ev) => {
        ev.preventDefault();
        hideTip();
        call('ladoris_click', id);
      });
    }
    if (kind === Kind.Link) {
      e.addEventListener('pointermove', () => call('ladoris_hover', id));
      e.addEventListener('pointerenter', () => call('ladoris_hover', id));
      e.addEventListener('pointerleave', () => call('ladoris_leave', id));
    }
    return id;
  }

  function setText(id, text) {
    const e = el(id);
    if (e.tagName === 'TEXTAREA' || e.tagName === 'INPUT') {
      if (e.value === text) return;
      e.value = text;
      e.scrollTop = 0;
      e.scrollLeft = 0;
      if (e.tagName === 'INPUT') e.setSelectionRange(0, 0);
      return;
    }
    if (e.textContent !== text) e.textContent = text;
  }

  function getText(id) {
    const e = el(id);
    return e.tagName === 'TEXTAREA' || e.tagName === 'INPUT' ? e.value : e.textContent;
  }

  function setColor(id, color) { el(id).style.color = css(color); }

  function setEnabled(id, enabled) {
    const e = el(id);
    if ('disabled' in e && e.tagName === 'BUTTON') e.disabled = !enabled;
    else if (enabled) e.removeAttribute('aria-disabled');
    else e.setAttribute('aria-disabled', 'true');
    e.classList.toggle('disabled', !enabled);
  }

  function setVisible(id, visible) {
    const e = el(id);
    e.hidden = !visible;
    // Shown again, a control lies above those it overlaps.
    if (visible) e.parentNode.appendChild(e);
  }

  function setGeometry(id, left, top, width, height) {
    const s = el(id).style;
    s.left = left + 'px';
    s.top = top + 'px';
    s.width = width + 'px';
    s.height = height + 'px';
  }

  function setFont(id, font, underline) {
    const e = el(id);
    e.style.font = font;
    if (underline) e.style.textDecoration = 'underline';
  }

  function setLook(id, centered, wrap, raised, lowered) {
    const e = el(id);
    e.classList.toggle('centered', centered);
    e.classList.toggle('wrap', wrap);
    e.classList.toggle('raised', raised);
    e.classList.toggle('lowered', lowered);
  }

  function setPicture(id, src, src2x) {
    const e = el(id);
    if (e.tagName === 'IMG') {
      e.src = src;
      if (src2x) e.srcset = src + ' 1x, ' + src2x + ' 2x';
      return;
    }
    const img = doc.createElement('img');
    img.src = src;
    if (src2x) img.srcset = src + ' 1x, ' + src2x + ' 2x';
    img.alt = '';
    img.draggable = false;
    e.appendChild(img);
  }

  // What a reader says: the program's reading of the control, in the browser's terms.
  function setReading(id, name, description, shownIsName) {
    const e = el(id);
    if (e.tagName === 'IMG') e.alt = name;
    else if (name && !shownIsName) e.setAttribute('aria-label', name);
    else e.removeAttribute('aria-label');
    if (description) e.setAttribute('aria-description', description);
    else e.removeAttribute('aria-description');
    if (e.classList.contains('panel') || e.classList.contains('bevel')) {
      if (name) e.setAttribute('role', 'group');
      else e.setAttribute('role', 'presentation');
    }
  }

  // How the control takes the focus. Tab is the program's: nothing is in the browser's own order.
  // 0 never, 1 from Tab alone (a click leaves it where it was), 2 a click, 3 both.
  function setFocusPolicy(id, policy) {
    const e = el(id);
    e.dataset.focus = policy;
    // Out of the browser's own order; a button or text box that never takes the focus is kept
    // from it by the press (onMouseDown), the program never giving it.
    if (policy !== 0 || e.tagName === 'BUTTON' || e.tagName === 'TEXTAREA') e.tabIndex = -1;
  }

  function setHint(id, hint) {
    const e = el(id);
    if (!hint) return;
    e.addEventListener('pointerenter', (ev) => {
      if (ev.pointerType !== 'mouse') return;
      clearTimeout(tipTimer);
      const x = ev.clientX, y = ev.clientY;
      tipTimer = setTimeout(() => showTip(hint, x, y), 500);
    });
    e.addEventListener('pointerleave', hideTip);
  }

  function showTip(text, x, y) {
    if (!tip) {
      tip = doc.createElement('div');
      tip.className = 'tooltip';
      tip.setAttribute('role', 'tooltip');
      doc.body.appendChild(tip);
    }
    tip.textContent = text;
    tip.hidden = false;
    const w = tip.offsetWidth, h = tip.offsetHeight;
    tip.style.left = Math.max(0, Math.min(x, innerWidth - w - 2)) + 'px';
    tip.style.top = (y + 20 + h > innerHeight ? y - h - 4 : y + 20) + 'px';
  }

  function hideTip() {
    clearTimeout(tipTimer);
    if (tip) tip.hidden = true;
  }

  function statusPanels(id, rects) {
    const bar = el(id);
    bar.textContent = '';
    const ids = [];
    for (const r of rects) {
      const p = doc.createElement('span');
      p.className = 'status-panel';
      p.style.left = r[0] + 'px';
      p.style.width = r[1] + 'px';
      bar.appendChild(p);
      ids.push(add(p));
    }
    return ids;
  }

  // The same text in the same font is measured once: a label is measured as it is made and
  // again whenever its text is set, mostly to what it was.
  let measurer = null;
  const measured = new Map();
  function measure(font, text) {
    const key = font + '\u0000' + text;
    let size = measured.get(key);
    if (size) return size;
    if (!measurer) measurer = doc.createElement('canvas').getContext('2d');
    if (measurer.font !== font) measurer.font = font;
    const m = measurer.measureText(text);
    size = [Math.ceil(m.width), Math.ceil(m.fontBoundingBoxAscent + m.fontBoundingBoxDescent)];
    measured.set(key, size);
    return size;
  }

  // ---- Menus ---------------------------------------------------------------------------------------

  function createMenuBar(formId, winId) {
    const f = forms.get(formId);
    const bar = doc.createElement('div');
    bar.className = 'menubar';
    bar.setAttribute('role', 'menubar');
    f.win.insertBefore(bar, f.client);
    f.menubar = bar;
    return add(bar);
  }

  function labelWithMnemonic(e, text, mnemonic) {
    e.textContent = '';
    if (mnemonic < 0) {
      e.appendChild(doc.createTextNode(text));
      return;
    }
    const chars = Array.from(text);
    e.appendChild(doc.createTextNode(chars.slice(0, mnemonic).join('')));
    const u = doc.createElement('u');
    u.textContent = chars[mnemonic];
    e.appendChild(u);
    e.appendChild(doc.createTextNode(chars.slice(mnemonic + 1).join('')));
    e.dataset.mnemonic = chars[mnemonic].toLocaleLowerCase('ru');
  }

  // parentId: the bar, or a root's popup. Returns the item's element, and for a root its popup.
  function addMenuItem(parentId, name, text, mnemonic, picture, picture2x, isRoot, separator) {
    const parent = el(parentId);
    if (separator) {
      const s = doc.createElement('div');
      s.className = 'separator';
      s.setAttribute('role', 'separator');
      parent.appendChild(s);
      return [add(s), 0];
    }
    const item = doc.createElement('button');
    item.type = 'button';
    item.tabIndex = -1;
    item.setAttribute('role', 'menuitem');
    item.dataset.name = name;
    const label = doc.createElement('span');
    labelWithMnemonic(label, text, mnemonic);
    if (picture) {
      const img = doc.createElement('img');
      img.src = picture;
      if (picture2x) img.srcset = picture + ' 1x, ' + picture2x + ' 2x';
      img.alt = '';
      item.appendChild(img);
    } else if (!isRoot) {
      const gap = doc.createElement('span');
      gap.className = 'nopicture';
      item.appendChild(gap);
    }
    item.appendChild(label);
    if (label.dataset.mnemonic) item.dataset.mnemonic = label.dataset.mnemonic;
    const itemId = add(item);
    if (isRoot) {
      item.className = 'menu-root';
      item.setAttribute('aria-haspopup', 'menu');
      item.setAttribute('aria-expanded', 'false');
      if (item.dataset.mnemonic) item.setAttribute('aria-keyshortcuts', 'Alt+' + item.dataset.mnemonic.toLocaleUpperCase('ru'));
      const popup = doc.createElement('div');
      popup.className = 'popup';
      popup.setAttribute('role', 'menu');
      popup.hidden = true;
      popup.id = 'menu-' + itemId;
      item.setAttribute('aria-controls', popup.id);
      parent.appendChild(item);
      parent.appendChild(popup);
      item.addEventListener('click', (e) => {
        e.stopPropagation();
        if (menuOpen && menuOpen.root === item) closeMenu(true);
        else openMenu(item, false);
      });
      item.addEventListener('pointerenter', () => { if (menuOpen && menuOpen.root !== item) openMenu(item, false); });
      return [itemId, add(popup)];
    }
    item.className = 'menu-item';
    parent.appendChild(item);
    item.addEventListener('click', (e) => {
      e.stopPropagation();
      chooseItem(item, itemId);
    });
    item.addEventListener('pointerenter', () => { if (!item.getAttribute('aria-disabled')) item.focus(); });
    return [itemId, 0];
  }

  function setMenuItemEnabled(id, enabled) {
    const e = el(id);
    if (enabled) e.removeAttribute('aria-disabled'); else e.setAttribute('aria-disabled', 'true');
  }

  const itemsOf = (popup) => Array.from(popup.querySelectorAll('.menu-item')).filter((i) => !i.hidden);
  const rootsOf = (bar) => Array.from(bar.querySelectorAll('.menu-root')).filter((i) => !i.hidden);

  function openMenu(root, focusFirst) {
    const bar = root.parentNode;
    const back = menuOpen ? menuOpen.back : doc.activeElement;
    if (menuOpen) closeMenu(false);
    hideTip();
    const popup = root.nextElementSibling;
    popup.style.left = root.offsetLeft + 'px';
    popup.hidden = false;
    root.setAttribute('aria-expanded', 'true');
    root.classList.add('open');
    menuOpen = {bar: bar, root: root, popup: popup, back: back};
    const items = itemsOf(popup);
    if (focusFirst && items.length) items[0].focus();
    else root.focus();
  }

  // Back: the focus returns to where it was before the menu opened.
  function closeMenu(back) {
    if (!menuOpen) return;
    const m = menuOpen;
    menuOpen = null;
    m.popup.hidden = true;
    m.root.setAttribute('aria-expanded', 'false');
    m.root.classList.remove('open');
    for (const r of m.bar.querySelectorAll('.menu-root.selected')) r.classList.remove('selected');
    if (back && m.back && m.back.isConnected && !ofWindow(m.back).hidden) {
      ++quiet;
      try { m.back.focus({preventScroll: true}); } finally { --quiet; }
    }
  }

  function chooseItem(item, itemId) {
    if (item.getAttribute('aria-disabled')) return;
    closeMenu(true);
    call('ladoris_menu_item', itemId);
  }

  function menuKey(e) {
    const m = menuOpen;
    const roots = rootsOf(m.bar);
    const items = itemsOf(m.popup);
    const at = items.indexOf(doc.activeElement);
    const step = (list, i, by) => list[(i + by + list.length) % list.length];
    switch (e.key) {
      case 'Escape': closeMenu(true); return true;
      case 'ArrowDown': if (items.length) (at < 0 ? items[0] : step(items, at, 1)).focus(); return true;
      case 'ArrowUp': if (items.length) (at < 0 ? items[items.length - 1] : step(items, at, -1)).focus(); return true;
      case 'ArrowRight': openMenu(step(roots, roots.indexOf(m.root), 1), true); return true;
      case 'ArrowLeft': openMenu(step(roots, roots.indexOf(m.root), -1), true); return true;
      case 'Home': if (items.length) items[0].focus(); return true;
      case 'End': if (items.length) items[items.length - 1].focus(); return true;
      case 'Enter':
      case ' ':
        if (at >= 0) chooseItem(items[at], idOf(items[at]));
        else if (items.length) items[0].focus();
        return true;
      case 'Tab': closeMenu(true); return true;
      case 'Alt': closeMenu(true); return true;
      case 'F10': closeMenu(true); return true;
    }
    if (e.key.length === 1) {
      const letter = e.key.toLocaleLowerCase('ru');
      const hit = items.find((i) => i.dataset.mnemonic === letter || i.dataset.mnemonic === layoutLetter(e.code));
      if (hit) chooseItem(hit, idOf(hit));
      return true;
    }
    return true;
  }

  const idOf = (e) => els.indexOf(e);

  // The Cyrillic letter of a key on the Russian layout, so that Alt with the key of "М" opens
  // "Меню" whatever layout the keyboard is set to.
  const russian = {KeyF: 'а', Comma: 'б', KeyD: 'в', KeyU: 'г', KeyL: 'д', KeyT: 'е', Semicolon: 'ж', KeyP: 'з',
    KeyB: 'и', KeyQ: 'й', KeyR: 'к', KeyK: 'л', KeyV: 'м', KeyY: 'н', KeyJ: 'о', KeyG: 'п', KeyH: 'р', KeyC: 'с',
    KeyN: 'т', KeyE: 'у', KeyA: 'ф', BracketLeft: 'х', KeyW: 'ц', KeyX: 'ч', KeyI: 'ш', KeyO: 'щ',
    BracketRight: 'ъ', KeyS: 'ы', KeyM: 'ь', Quote: 'э', Period: 'ю', KeyZ: 'я', Backquote: 'ё', Slash: '?'};
  const layoutLetter = (code) => russian[code];

  function mnemonicRoot(f, e) {
    if (!f.menubar) return null;
    const letter = e.key.length === 1 ? e.key.toLocaleLowerCase('ru') : '';
    const roots = rootsOf(f.menubar);
    return roots.find((r) => r.dataset.mnemonic === letter) ||
           roots.find((r) => r.dataset.mnemonic === layoutLetter(e.code)) || null;
  }

  // ---- The user's input ----------------------------------------------------------------------------

  // The form whose window has the focus, or else the one that last had it.
  function formOfEvent(target) {
    const win = ofWindow(target);
    if (win && win.dataset.form) return forms.get(+win.dataset.form);
    if (win) return null;  // the help viewer
    return forms.get(active) || null;
  }

  const keyCode = {Enter: 1, Escape: 2, F1: 3, Tab: 4, ' ': 5};
  let altAlone = false;

  function onKeyDown(e) {
    if (!desktop || desktop.hidden) return;
    hideTip();
    altAlone = e.key === 'Alt' && !e.ctrlKey && !e.shiftKey && !e.metaKey;
    if (menuOpen) {
      if (menuKey(e)) e.preventDefault();
      return;
    }
    const win = ofWindow(e.target);
    if (win && win.classList.contains('help')) return helpKey(e);
    const f = formOfEvent(e.target);
    if (!f || f.win.hidden || f.win.classList.contains('blocked')) return;
    const command = e.ctrlKey || e.altKey || e.metaKey;
    if (e.key === 'F10' && !command && !e.shiftKey && f.menubar) {
      e.preventDefault();
      openMenu(rootsOf(f.menubar)[0], true);
      return;
    }
    if (e.altKey && !e.ctrlKey && !e.metaKey) {
      const root = mnemonicRoot(f, e);
      if (root) {
        e.preventDefault();
        openMenu(root, true);
        return;
      }
    }
    let key = keyCode[e.key] || 0;
    if (e.code === 'NumpadEnter') key = 1;
    let digit = 0;
    const m = /^(?:Digit|Numpad)([0-9])$/.exec(e.code);
    if (m && (e.code.startsWith('Digit') || /^[0-9]$/.test(e.key))) {
      key = 6;
      digit = +m[1];
    }
    if (key === 0) return;
    // The program's keys never reach the browser's own defaults (Tab's order, a button's press on
    // Enter or Space, the browser's help on F1): the program decides what they do, or nothing.
    if (!command) e.preventDefault();
    call('ladoris_key', f.formId, key, digit, e.shiftKey ? 1 : 0, command ? 1 : 0);
  }

  function onKeyUp(e) {
    if (!desktop || desktop.hidden) return;
    const f = formOfEvent(e.target);
    if (e.key === ' ' && f) e.preventDefault();
    if (e.key === 'Alt' && altAlone && f && f.menubar && !f.win.classList.contains('blocked') && !menuOpen) {
      e.preventDefault();
      const root = rootsOf(f.menubar)[0];
      if (root) {
        menuOpen = null;
        root.classList.add('selected');
        openMenu(root, false);
      }
    }
    altAlone = false;
  }

  function onFocusIn(e) {
    const win = ofWindow(e.target);
    if (!win) return;
    markActive(win);
    if (quiet || !win.dataset.form) return;
    // A press on the window beside its controls (or on a disabled one) keeps the focus where it
    // was, as on the desktop: the browser's own move to the window is undone.
    if (e.target === win) {
      call('ladoris_restore_focus', +win.dataset.form);
      return;
    }
    const id = +e.target.dataset.id || 0;
    // The browser moved the focus by itself (a click on a button): the window keeps it there.
    if (id && e.target.dataset.focus) call('ladoris_focused', +win.dataset.form, id);
  }

  function onPointerDown(e) {
    refusedPress = false;
    if (!desktop || desktop.hidden) return;
    if (menuOpen && !menuOpen.bar.contains(e.target) && !menuOpen.popup.contains(e.target)) closeMenu(true);
    const win = ofWindow(e.target);
    if (!win) {
      // A press on the page beside the windows, or on a blocked one: the window above it comes
      // forward, as a window manager does for a click on a window a modal one blocks.
      const under = windowAt(e.clientX, e.clientY);
      if (under && under.dataset.form) call('ladoris_activate', +under.dataset.form);
      if (!e.target.closest || !e.target.closest('#taskbar')) e.preventDefault();
      return;
    }
    if (win.classList.contains('help')) {
      raise(idOf(win));
      return;
    }
    const formId = +win.dataset.form;
    // The caption is the window manager's, and so is a press on a blocked window: it activates
    // the window (a blocked one hands that to its modal window) and is no press for the program.
    if (e.target.closest('.caption') || win.classList.contains('blocked')) {
      call('ladoris_activate', formId);
      if (!e.target.closest('.caption')) e.preventDefault();
      return;
    }
    if (!call('ladoris_press_allowed', formId)) {
      refusedPress = true;
      e.preventDefault();
      e.stopPropagation();
      return;
    }
    call('ladoris_activate', formId);
  }

  function windowAt(x, y) {
    let best = null;
    for (const w of desktop.querySelectorAll('.window')) {
      if (w.hidden || w.classList.contains('minimised')) continue;
      const r = w.getBoundingClientRect();
      if (x >= r.left && x < r.right && y >= r.top && y < r.bottom && (!best || +w.style.zIndex > +best.style.zIndex))
        best = w;
    }
    return best;
  }

  function onMouseDown(e) {
    if (refusedPress) {
      e.preventDefault();
      e.stopPropagation();
      return;
    }
    const win = ofWindow(e.target);
    if (!win || !win.dataset.form) return;
    const control = e.target.closest('[data-focus]');
    const policy = control ? +control.dataset.focus : 0;
    // Only a control that a click focuses takes the focus from the one that has it.
    if (policy < 2) {
      e.preventDefault();
      // A window brought forward by a press on its background gets back the focus it had.
      if (!win.contains(doc.activeElement)) call('ladoris_restore_focus', +win.dataset.form);
    }
  }

  // The click that ends a refused press goes nowhere; a reader's press (a click of no pointer,
  // detail 0) is never one.
  function onClickCapture(e) {
    if (refusedPress && e.detail > 0) {
      e.preventDefault();
      e.stopPropagation();
    }
    refusedPress = false;
  }

  // A press on a disabled control ends with no click at all: the refusal ends with the press.
  function onPointerUp() {
    if (refusedPress) setTimeout(() => { refusedPress = false; }, 0);
  }

  // ---- The help viewer -----------------------------------------------------------------------------

  let help = null;

  function createHelp(caption, back, forward, font, width, height, topicsWidth, topicsName, closeText) {
    const win = doc.createElement('section');
    win.className = 'window help';
    win.hidden = true;
    win.tabIndex = -1;
    win.setAttribute('role', 'dialog');
    win.setAttribute('aria-labelledby', 'help-title');
    const cap = doc.createElement('div');
    cap.className = 'caption';
    const title = doc.createElement('span');
    title.className = 'title';
    title.id = 'help-title';
    title.textContent = caption;
    cap.appendChild(title);
    const close = doc.createElement('button');
    close.type = 'button';
    close.className = 'box close';
    close.setAttribute('aria-label', closeText);
    close.textContent = '\u00d7';
    close.addEventListener('click', () => call('ladoris_help_closed'));
    cap.appendChild(close);
    win.appendChild(cap);
    makeMovable(win, cap);
    const client = doc.createElement('div');
    client.className = 'help-client';
    client.style.width = width + 'px';
    client.style.height = height + 'px';
    client.style.font = font;
    const row = doc.createElement('div');
    row.className = 'help-buttons';
    const button = (text, act) => {
      const b = doc.createElement('button');
      b.type = 'button';
      b.className = 'button';
      b.textContent = text;
      b.disabled = true;
      b.addEventListener('click', () => call(act));
      row.appendChild(b);
      return b;
    };
    const backButton = button(back, 'ladoris_help_back');
    const forwardButton = button(forward, 'ladoris_help_forward');
    client.appendChild(row);
    const body = doc.createElement('div');
    body.className = 'help-body';
    const topics = doc.createElement('nav');
    topics.className = 'help-topics';
    topics.style.width = topicsWidth + 'px';
    topics.setAttribute('aria-label', topicsName);
    const list = doc.createElement('ul');
    topics.appendChild(list);
    const page = doc.createElement('article');
    page.className = 'help-page';
    page.tabIndex = 0;
    body.appendChild(topics);
    body.appendChild(page);
    client.appendChild(body);
    win.appendChild(client);
    desktop.appendChild(win);
    help = {win: win, back: backButton, forward: forwardButton, list: list, page: page, block: null, links: []};
    page.addEventListener('click', (e) => {
      const a = e.target.closest('a');
      if (!a) return;
      e.preventDefault();
      call('ladoris_help_link', +a.dataset.link);
    });
    page.addEventListener('auxclick', (e) => { if (e.target.closest('a')) e.preventDefault(); });
    return add(win);
  }

  function helpKey(e) {
    if (e.key === 'Escape' && !e.ctrlKey && !e.altKey) {
      e.preventDefault();
      call('ladoris_help_closed');
    } else if (e.altKey && (e.key === 'ArrowLeft' || e.key === 'ArrowRight')) {
      e.preventDefault();
      call(e.key === 'ArrowLeft' ? 'ladoris_help_back' : 'ladoris_help_forward');
    } else if (e.key === 'F1') {
      e.preventDefault();
    }
  }

  function helpPageBegin(title) {
    help.page.textContent = '';
    help.links = [];
    const h = doc.createElement('h2');
    h.textContent = title;
    help.page.appendChild(h);
    help.listEl = null;
    help.page.setAttribute('aria-label', title);
  }

  // kind: 0 heading, 1 paragraph, 2 list item.
  function helpBlock(kind) {
    let parent = help.page;
    if (kind === 2) {
      if (!help.listEl) {
        help.listEl = doc.createElement('ul');
        help.page.appendChild(help.listEl);
      }
      parent = help.listEl;
    } else {
      help.listEl = null;
    }
    help.block = doc.createElement(kind === 0 ? 'h3' : kind === 2 ? 'li' : 'p');
    parent.appendChild(help.block);
  }

  function helpSpan(text, bold, italic, link, linkIndex, external) {
    let node = doc.createTextNode(text);
    if (bold) { const b = doc.createElement('b'); b.appendChild(node); node = b; }
    if (italic) { const i = doc.createElement('i'); i.appendChild(node); node = i; }
    if (link) {
      const a = doc.createElement('a');
      // The address is shown where the browser shows one; following it is the program's.
      a.href = external ? link : '#' + link;
      a.dataset.link = linkIndex;
      if (external) a.rel = 'noopener noreferrer';
      a.appendChild(node);
      node = a;
    }
    help.block.appendChild(node);
  }

  function helpTopicsClear() { help.list.textContent = ''; }

  function helpTopicAdd(context, title, current) {
    {
      const list = help.list;
      const li = doc.createElement('li');
      const a = doc.createElement('a');
      a.href = '#topic-' + context;
      a.textContent = title;
      if (current) a.setAttribute('aria-current', 'page');
      a.addEventListener('click', (e) => {
        e.preventDefault();
        call('ladoris_help_topic', context);
      });
      li.appendChild(a);
      list.appendChild(li);
    }
  }

  function helpNavigation(back, forward) {
    help.back.disabled = !back;
    help.forward.disabled = !forward;
  }

  function helpShow(left, top, scale, first) {
    const win = help.win;
    win.hidden = false;
    if (first) place(idOf(win), left, top, scale);
    raise(idOf(win));
    help.page.scrollTop = 0;
    help.page.focus({preventScroll: true});
    markActive(win);
  }

  function helpHide() {
    const win = help.win;
    const had = win.contains(doc.activeElement);
    win.hidden = true;
    win.classList.remove('active');
    if (had) doc.activeElement.blur();
    return had;
  }

  return {
    helpFile: null,
    loading: null,
    startLoading, installFiles, init, setState, available, setPalette, openUrl, afterPaint, ended,
    createWindow, windowRole, showWindow, raise, frameSize, place, setInert, minimise, setTaskbarEntry, focus,
    focusIsNowhere, focusInside, createControl, setText, getText, setColor, setEnabled, setVisible, setGeometry, setFont, setLook,
    setPicture, setReading, setFocusPolicy, setHint, statusPanels, measure, createMenuBar, addMenuItem,
    setMenuItemEnabled, createHelp, helpPageBegin, helpBlock, helpSpan, helpTopicsClear, helpTopicAdd, helpNavigation, helpShow, helpHide,
    isHelpShown: () => !!help && !help.win.hidden,
  };
})();

// The program waits for its files and fonts; the page starts fetching them at once, beside the
// program's own code.
Ui.loading = Ui.startLoading();
Module['preRun'] = [function () {
  addRunDependency('ladoris-files');
  Ui.loading.then(function () {
    Ui.installFiles();
    removeRunDependency('ladoris-files');
  });
}];
Module['onAbort'] = function () {
  var failed = document.getElementById('failed');
  if (failed) failed.hidden = false;
};
