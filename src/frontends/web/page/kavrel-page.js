"use strict";
// The page half of the browser face: draws the windows the WebAssembly half
// describes, shows their menus, buttons and text boxes as elements of its
// own, turns the player's keys, pointer and touches into the game's input
// (script lines, as recordings hold them), paces the game's clock with
// animation frames, plays the sounds through Web Audio and keeps the score
// table in the browser's storage.
const KavrelPage = (() => {
  const TwipsPerPixel = 15;
  const MenuBarHeight = 20;
  const AppFolder = "/app";
  const ScoreFile = "score.dat";
  const SoundFiles = ["Mystery0.wav", "Mystery1.wav"];
  const ScoresKey = "kavrel.score.dat";
  const ScoresLock = "kavrel.score.dat";
  // Where a score table offered to the page is looked at first.
  const OfferedFolder = "/offered";
  const PlayKey = "kavrel.play";
  // The game's Control menu, by its design name.
  const ControlMenuName = "mnucontrol";
  // errno values of the WebAssembly build's C library.
  const Errno = { EACCES: 2, EAGAIN: 6, EIO: 29, ENOSPC: 51 };
  // flock's operations.
  const Flock = { SH: 1, EX: 2, NB: 4, UN: 8 };

  const pictures = new Map();
  const windows = new Map();
  const files = new Map();
  let scene = { forms: [] };
  let frameWaiters = [];
  let audio = null;
  const sounds = new Map();
  let sounding = null;
  let gestured = false;
  let soundReady = false;
  // The latest sound asked for before the sounds were ready, heard once they are.
  let waitingSound = null;
  const requested = [];
  let running = false;
  let openMenu = null;
  const dumps = [];
  let playing = false;  // a recording
  const measure = document.createElement("canvas").getContext("2d");
  const play = KavrelPlayControls({
    call,
    modalOpen,
    menuOpen: () => openMenu !== null,
    refreshMenus: () => { if (mainForm()) showMenus(mainForm()); },
    fitToPage,
  });

  // ---- the game's input -------------------------------------------------

  // Calls the game's export `name` with a text and a number, returning its
  // text answer. Called directly: ccall would answer with a promise while a
  // modal window of the game waits.
  function call(name, text = "", number = 0) {
    const size = Module.lengthBytesUTF8(text) + 1;
    const argument = Module._malloc(size);
    Module.stringToUTF8(text, argument, size);
    try {
      const answer = Module["_" + name](argument, number);
      return answer ? Module.UTF8ToString(answer) : "";
    } finally {
      Module._free(argument);
    }
  }

  // The player's input; paused, it waits (is dropped) as on the native game.
  function input(line) {
    if (running && !play.paused) call("kavrel_input", line);
  }

  function twips(pixels) {
    return String(Math.round(pixels * TwipsPerPixel * 100) / 100);
  }

  function mainForm() {
    return scene.forms.length ? scene.forms[0] : null;
  }

  function modalOpen() {
    return scene.forms.some((form) => form.modal) || document.querySelector("#layers > .overlay.msgbox") !== null;
  }

  function menuItems() {
    const form = mainForm();
    return form ? form.menus.flatMap((menu) => menu.items) : [];
  }

  // Keys with a character deliver it as a key press after the key down, as
  // a keyboard does; Enter, Escape and Backspace type theirs too.
  const TypedControlKeys = { Enter: 13, Escape: 27, Backspace: 8 };

  function onKeyDown(event) {
    unlockSound();
    if (event.defaultPrevented || modalOpen()) return;
    if (event.altKey && !event.ctrlKey && event.key.length === 1) {
      const menu = [...document.querySelectorAll("#game .menubar .menu")].find(
        (element) => element.dataset.key === event.key.toLowerCase());
      if (menu) {
        event.preventDefault();
        toggleMenu(menu, true);
      }
      return;
    }
    if (openMenu) {
      if (event.key === "Escape") closeMenu();
      return;
    }
    if (play.takeKey(event)) {
      event.preventDefault();
      return;
    }
    const shortcut = menuItems().find((item) => item.shortcut && item.shortcut === event.key);
    if (shortcut) {
      event.preventDefault();
      if (shortcut.enabled && shortcut.visible) input("menu " + shortcut.name);
      return;
    }
    if (event.ctrlKey || event.metaKey || event.key === "Tab" || /^F\d+$/.test(event.key)) return;
    // The game sees every key first; a focused push button takes Space too,
    // pressed by the browser as natively by the toolkit.
    const focused = document.activeElement;
    if (!(event.key === " " && focused && focused.matches("#game button.widget"))) event.preventDefault();
    input("keydown " + event.keyCode);
    const typed = event.key.length === 1 ? event.key.charCodeAt(0) : TypedControlKeys[event.key];
    if (typed !== undefined) input("keypress " + typed);
  }

  // The launcher follows the pointer, a finger included; a click or a tap
  // fires. A touch means the player steers by pointer: the first one turns
  // mouse mode on, as the Control menu would.
  function attachPointer(client) {
    let down = null;
    const where = (event) => {
      const rect = client.getBoundingClientRect();
      return [event.clientX - rect.left, event.clientY - rect.top];
    };
    client.addEventListener("pointermove", (event) => {
      if (modalOpen()) return;
      const [x, y] = where(event);
      input("mousemove " + twips(x) + " " + twips(y));
      if (down && Math.hypot(event.clientX - down.x, event.clientY - down.y) > 10) down.moved = true;
    });
    client.addEventListener("pointerdown", (event) => {
      unlockSound();
      closeMenu();
      if (modalOpen() || event.target.closest(".widget")) return;
      client.setPointerCapture(event.pointerId);
      down = { x: event.clientX, y: event.clientY, moved: false, touch: event.pointerType !== "mouse" };
      if (down.touch) {
        const mouseMode = menuItems().find((item) => item.name === "mnuMouse");
        if (mouseMode && !mouseMode.checked) input("menu mnuMouse");
        const [x, y] = where(event);
        input("mousemove " + twips(x) + " " + twips(y));
      }
    });
    client.addEventListener("pointerup", (event) => {
      if (down && !modalOpen() && !event.target.closest(".widget") && !(down.touch && down.moved))
        input("click");
      down = null;
    });
    client.addEventListener("pointercancel", () => { down = null; });
  }

  // Whether two values read from the scene's JSON are alike.
  function same(a, b) {
    if (a === b) return true;
    if (typeof a !== "object" || typeof b !== "object" || a === null || b === null) return false;
    if (Array.isArray(a) !== Array.isArray(b)) return false;
    const keys = Object.keys(b);
    return keys.length === Object.keys(a).length && keys.every((key) => same(a[key], b[key]));
  }

  // ---- menus ------------------------------------------------------------

  // "&Control" shows its access key underlined.
  function accessCaption(element, caption) {
    element.textContent = "";
    const at = caption.indexOf("&");
    if (at < 0 || at === caption.length - 1) {
      element.append(caption.replace("&", ""));
      return null;
    }
    const key = document.createElement("u");
    key.textContent = caption[at + 1];
    element.append(caption.slice(0, at), key, caption.slice(at + 2));
    return caption[at + 1].toLowerCase();
  }

  function closeMenu() {
    if (!openMenu) return;
    openMenu.querySelector(".items").hidden = true;
    openMenu.querySelector(".title").setAttribute("aria-expanded", "false");
    openMenu = null;
  }

  function toggleMenu(menu, focusFirst) {
    const wasOpen = openMenu === menu;
    closeMenu();
    if (wasOpen) return;
    openMenu = menu;
    menu.querySelector(".items").hidden = false;
    menu.querySelector(".title").setAttribute("aria-expanded", "true");
    if (focusFirst) {
      const first = menu.querySelector(".items button:not([disabled])");
      if (first) first.focus();
    }
  }

  function buildMenu(bar, caption, items) {
    const menu = document.createElement("div");
    menu.className = "menu";
    const title = document.createElement("button");
    title.className = "title";
    title.setAttribute("aria-haspopup", "true");
    title.setAttribute("aria-expanded", "false");
    menu.dataset.key = accessCaption(title, caption) || "";
    const list = document.createElement("div");
    list.className = "items";
    list.setAttribute("role", "menu");
    list.hidden = true;
    for (const item of items) {
      const button = document.createElement("button");
      button.setAttribute("role", "menuitemcheckbox");
      const text = document.createElement("span");
      accessCaption(text, item.caption);
      button.append(text);
      if (item.shortcut) {
        const shortcut = document.createElement("span");
        shortcut.className = "shortcut";
        shortcut.textContent = item.shortcut;
        button.append(shortcut);
      }
      button.addEventListener("click", () => {
        closeMenu();
        item.run();
      });
      item.decorate(button);
      list.append(button);
    }
    title.addEventListener("click", () => toggleMenu(menu, false));
    title.addEventListener("mouseenter", () => { if (openMenu && openMenu !== menu) toggleMenu(menu, false); });
    menu.append(title, list);
    bar.append(menu);
  }

  const menuBar = document.querySelector("#game .menubar");

  function showMenus(form) {
    const shown = { menus: form.menus, paused: play.paused, soundOn: play.soundOn, fullScreen: play.fullScreen };
    if (same(menuBar.shown, shown)) return;
    menuBar.shown = shown;
    closeMenu();
    menuBar.textContent = "";
    // The play controls end the game's Control menu; paused, the game's
    // own items are greyed out.
    const menus = form.menus.some((menu) => menu.name === ControlMenuName)
      ? form.menus : form.menus.concat([{ name: ControlMenuName, caption: "&Control", items: [] }]);
    for (const menu of menus) {
      const items = menu.items.map((item) => ({
        caption: item.caption,
        shortcut: item.shortcut,
        run: () => input("menu " + item.name),
        decorate: (button) => {
          button.hidden = !item.visible;
          button.disabled = !item.enabled || play.paused;
          button.setAttribute("aria-checked", item.checked ? "true" : "false");
        },
      }));
      buildMenu(menuBar, menu.caption, menu.name === ControlMenuName ? items.concat(play.menuItems()) : items);
    }
    buildMenu(menuBar, "&Page", [
      { caption: "Download &recording", run: downloadRecording, decorate: () => {} },
      { caption: "&Watch a recording…", run: () => pickFile((bytes, name) => watch(name, bytes)), decorate: () => {} },
      { caption: "&Download score table", run: downloadScores, decorate: () => {} },
      { caption: "&Load score table…", run: () => pickFile(loadScores), decorate: () => {} },
    ]);
    menuBar.lastChild.classList.add("page-menu");
  }

  // ---- drawing ----------------------------------------------------------

  function picture(id, width, height, argb) {
    const canvas = document.createElement("canvas");
    canvas.width = width;
    canvas.height = height;
    if (width > 0 && height > 0) {
      const image = new ImageData(width, height);
      // 0xAARRGGBB to the bytes R, G, B, A: one 32-bit word each, read
      // little-endian as 0xAABBGGRR (as every browser's typed arrays are).
      const rgba = new Uint32Array(image.data.buffer);
      for (let i = 0; i < argb.length; ++i) {
        const pixel = argb[i];
        rgba[i] = (pixel & 0xff00ff00) | ((pixel >>> 16) & 0xff) | ((pixel & 0xff) << 16);
      }
      canvas.getContext("2d").putImageData(image, 0, 0);
    }
    pictures.set(id, canvas);
  }

  function outline(context, [x, y, w, h], width, color) {
    if (width <= 0) return;
    context.fillStyle = color;
    if (2 * width >= w || 2 * width >= h) {
      context.fillRect(x, y, w, h);
      return;
    }
    context.fillRect(x, y, w, width);
    context.fillRect(x, y + h - width, w, width);
    context.fillRect(x, y + width, width, h - 2 * width);
    context.fillRect(x + w - width, y + width, width, h - 2 * width);
  }

  function wrapLines(context, text, width, wrap) {
    const lines = [];
    for (const paragraph of text.split(/\r?\n/)) {
      if (!wrap) {
        lines.push(paragraph);
        continue;
      }
      let line = "";
      for (const word of paragraph.split(" ")) {
        const candidate = line ? line + " " + word : word;
        if (line && context.measureText(candidate).width > width) {
          lines.push(line);
          line = word;
        } else {
          line = candidate;
        }
      }
      lines.push(line);
    }
    return lines;
  }

  function drawLabel(context, item) {
    const [x, y, w] = item.box;
    if (item.back) {
      context.fillStyle = item.back;
      context.fillRect(...item.box);
    }
    context.font = item.font;
    context.fillStyle = item.fore;
    context.textBaseline = "alphabetic";
    const metrics = context.measureText("Hg");
    const ascent = metrics.fontBoundingBoxAscent;
    const lineHeight = ascent + metrics.fontBoundingBoxDescent;
    wrapLines(context, item.text, w, item.wrap).forEach((line, index) => {
      const lineWidth = context.measureText(line).width;
      const left = item.align === 1 ? x + w - lineWidth : item.align === 2 ? x + (w - lineWidth) / 2 : x;
      const baseline = y + ascent + index * lineHeight;
      context.fillText(line, left, baseline);
      if (item.underline) context.fillRect(left, baseline + 2, lineWidth, 1);
    });
  }

  const inside = (item) => item.clip.every((value, i) => value === item.box[i]);

  function drawItem(context, item) {
    const [x, y] = item.box;
    // A custom control's picture is its rectangle: where the whole of it
    // shows, nothing needs cutting.
    if (item.kind === "sprite" && inside(item)) {
      const image = pictures.get(item.picture);
      if (image) context.drawImage(image, x, y);
      return;
    }
    context.save();
    context.beginPath();
    context.rect(...item.clip);
    context.clip();
    const image = pictures.get(item.picture);
    switch (item.kind) {
      case "frame":
        context.fillStyle = item.back;
        context.fillRect(...item.box);
        if (item.border) {
          outline(context, item.box, 1, "#000");
          context.font = "12px system-ui, sans-serif";
          context.fillStyle = "#000";
          context.textBaseline = "top";
          context.fillText(item.text, x + 6, y + 1);
        }
        break;
      case "label": drawLabel(context, item); break;
      case "shape":
        if (item.back) {
          context.fillStyle = item.back;
          context.fillRect(...item.box);
        }
        outline(context, item.box, item.line, item.fore);
        break;
      case "picturebox":
        context.fillStyle = item.back;
        context.fillRect(...item.box);
        if (image) context.drawImage(image, x, y);
        if (item.border) outline(context, item.box, 1, "#000");
        break;
      case "image":
      case "sprite":
        if (image) context.drawImage(image, x, y);
        break;
    }
    context.restore();
  }

  const overlaps = ([x, y, w, h], [left, top, width, height]) =>
    x < left + width && left < x + w && y < top + h && top < y + h;

  // What a window's canvas must draw again since `last`: where each changed
  // item stood and stands now (one area when the two overlap, as a moving
  // target's do), as the native face repaints only changed rectangles; the
  // whole window (null) when its size, colour or list of items changed.
  function changedAreas(last, form) {
    if (!last || last.width !== form.width || last.height !== form.height || last.back !== form.back ||
        last.items.length !== form.items.length) return null;
    const areas = [];
    form.items.forEach((item, index) => {
      const before = last.items[index];
      if (same(before, item)) return;
      const [x, y, w, h] = before.clip, [left, top, width, height] = item.clip;
      if (overlaps(before.clip, item.clip)) {
        const areaLeft = Math.min(x, left), areaTop = Math.min(y, top);
        areas.push([areaLeft, areaTop, Math.max(x + w, left + width) - areaLeft,
          Math.max(y + h, top + height) - areaTop]);
      } else {
        areas.push(before.clip, item.clip);
      }
    });
    return areas.filter(([, , w, h]) => w > 0 && h > 0);
  }

  // Draws `form` on its view's canvas, only what changed since the last
  // time unless `whole`. The changed areas are cut on whole device pixels,
  // so what is drawn again there is what a whole drawing would give.
  function paint(view, form, whole = false) {
    const ratio = window.devicePixelRatio || 1;
    const canvas = view.canvas;
    const width = Math.round(form.width * ratio);
    const height = Math.round(form.height * ratio);
    const resized = canvas.width !== width || canvas.height !== height;
    if (resized) {
      canvas.width = width;
      canvas.height = height;
    }
    if (view.width !== form.width || view.height !== form.height) {
      view.width = form.width;
      view.height = form.height;
      canvas.style.width = view.client.style.width = form.width + "px";
      canvas.style.height = view.client.style.height = form.height + "px";
    }
    const cursor = form.pointer === "none" ? "none" : "default";
    if (view.client.style.cursor !== cursor) view.client.style.cursor = cursor;
    const areas = whole || resized ? null : changedAreas(view.painted, form);
    view.painted = form;
    if (areas && areas.length === 0) return;
    const context = view.context || (view.context = canvas.getContext("2d"));
    context.save();
    if (areas) {
      context.setTransform(1, 0, 0, 1, 0, 0);
      context.beginPath();
      for (const [x, y, w, h] of areas) {
        const left = Math.floor(x * ratio), top = Math.floor(y * ratio);
        context.rect(left, top, Math.ceil((x + w) * ratio) - left, Math.ceil((y + h) * ratio) - top);
      }
      context.clip();
    }
    context.setTransform(ratio, 0, 0, ratio, 0, 0);
    context.imageSmoothingEnabled = false;
    context.fillStyle = form.back;
    context.fillRect(0, 0, form.width, form.height);
    for (const item of form.items) {
      if (!areas || areas.some((area) => overlaps(item.clip, area))) drawItem(context, item);
    }
    context.restore();
  }

  // Every window drawn whole again.
  function repaint() {
    scene.forms.forEach((form, index) => {
      const view = windows.get(index === 0 ? "#main" : form.name);
      if (view) paint(view, form, true);
    });
  }

  // ---- windows ----------------------------------------------------------

  function placeWidget(element, item) {
    const [x, y, w, h] = item.box;
    Object.assign(element.style, { left: x + "px", top: y + "px", width: w + "px", height: h + "px", font: item.font });
  }

  function showWidgets(view, form) {
    const seen = new Set();
    for (const item of form.widgets) {
      seen.add(item.name);
      let element = view.widgets.get(item.name);
      if (!element) {
        element = document.createElement(item.kind === "button" ? "button" : "input");
        element.className = "widget";
        element.dataset.name = item.name;
        if (item.kind === "button") {
          element.addEventListener("click", () => input("button " + item.name));
        } else {
          element.addEventListener("input", () => input("type " + element.value.replace(/[\r\n].*$/s, "")));
        }
        view.client.append(element);
        view.widgets.set(item.name, element);
      }
      placeWidget(element, item);
      element.style.order = item.tab;
      if (item.kind === "button") {
        element.textContent = item.caption.replace("&", "");
        element.disabled = !item.enabled;
      } else {
        element.maxLength = item.maxLength > 0 ? item.maxLength : 524288;
        element.style.color = item.fore;
        element.style.background = item.back;
        if (element.value !== item.text) element.value = item.text;
      }
    }
    for (const [name, element] of view.widgets) {
      if (!seen.has(name)) {
        element.remove();
        view.widgets.delete(name);
      }
    }
  }

  function mainView() {
    let view = windows.get("#main");
    if (!view) {
      const root = document.getElementById("game");
      const client = root.querySelector(".client");
      view = { root, client, canvas: client.querySelector("canvas"), widgets: new Map() };
      attachPointer(client);
      windows.set("#main", view);
    }
    return view;
  }

  // A window over the page, modal: its overlay, the window and its title
  // bar, the overlay not yet on the page.
  function dialogFrame(overlayClass, role) {
    const overlay = document.createElement("div");
    overlay.className = overlayClass;
    const root = document.createElement("div");
    root.className = "window dialog";
    root.setAttribute("role", role);
    root.setAttribute("aria-modal", "true");
    const title = document.createElement("div");
    title.className = "titlebar";
    return { overlay, root, title };
  }

  function dialogView(form) {
    let view = windows.get(form.name);
    if (!view) {
      const { overlay, root, title } = dialogFrame("overlay", "dialog");
      const caption = document.createElement("span");
      const close = document.createElement("button");
      close.className = "close";
      close.textContent = "\u2715";
      close.setAttribute("aria-label", "Close");
      close.addEventListener("click", () => input("close"));
      title.append(caption, close);
      const client = document.createElement("div");
      client.className = "client";
      const canvas = document.createElement("canvas");
      client.append(canvas);
      root.append(title, client);
      overlay.append(root);
      document.getElementById("layers").append(overlay);
      view = { root: overlay, client, canvas, caption, widgets: new Map(), fresh: true };
      windows.set(form.name, view);
    }
    view.caption.textContent = form.caption;
    return view;
  }

  // The scene whole: what the core gave as it was in the last scene (0) taken
  // from there.
  function completeScene(described) {
    const last = new Map(scene.forms.map((form) => [form.name, form]));
    for (const form of described.forms) {
      const before = last.get(form.name);
      const kept = (found) => {
        if (found === undefined) throw new Error("the scene kept a part of " + form.name + " it never gave");
        return found;
      };
      if (form.menus === 0) form.menus = kept(before?.menus);
      form.items = form.items.map((item, index) => (item === 0 ? kept(before?.items[index]) : item));
    }
    return described;
  }

  function showScene(described) {
    const first = scene.forms.length === 0;
    scene = completeScene(described);
    const shown = new Set(["#main"]);
    described.forms.forEach((form, index) => {
      const view = index === 0 ? mainView() : dialogView(form);
      if (index === 0) {
        view.root.hidden = false;
        const title = form.caption || "Kavrel";
        if (document.title !== title) document.title = title;
        showMenus(form);
      } else {
        shown.add(form.name);
      }
      paint(view, form);
      showWidgets(view, form);
      if (view.fresh) {
        view.fresh = false;
        const first = [...view.widgets.values()].sort((a, b) => a.style.order - b.style.order)[0];
        if (first) first.focus();
      }
    });
    for (const [name, view] of windows) {
      if (!shown.has(name)) {
        view.root.remove();
        windows.delete(name);
      }
    }
    if (first) fitToPage();
  }

  // The main window's client area is the page below the menu bar.
  function fitToPage() {
    const form = mainForm();
    if (!form) return;
    const width = window.innerWidth;
    const height = Math.max(0, window.innerHeight - MenuBarHeight);
    // Paused too: the game places everything for its new size.
    if (running && (width !== form.width || height !== form.height))
      call("kavrel_input", "resize " + twips(width) + " " + twips(height));
  }

  // ---- message boxes and notes --------------------------------------------

  function messageBox(title, prompt, critical) {
    return new Promise((resolve) => {
      const { overlay, root, title: bar } = dialogFrame("overlay msgbox", "alertdialog");
      bar.textContent = title;
      const body = document.createElement("div");
      body.className = "body";
      const icon = document.createElement("div");
      icon.className = critical ? "icon critical" : "icon";
      icon.textContent = critical ? "\u2715" : "i";
      const text = document.createElement("div");
      text.className = "text";
      text.textContent = prompt.replace(/\r\n/g, "\n");
      body.append(icon, text);
      const buttons = document.createElement("div");
      buttons.className = "buttons";
      const ok = document.createElement("button");
      ok.textContent = "OK";
      buttons.append(ok);
      root.append(bar, body, buttons);
      overlay.append(root);
      document.getElementById("layers").append(overlay);
      const done = () => {
        overlay.remove();
        resolve();
      };
      ok.addEventListener("click", done);
      overlay.addEventListener("keydown", (event) => {
        if (event.key === "Escape") done();
      });
      ok.focus();
    });
  }

  function note(id, text) {
    let element = document.getElementById(id);
    if (!text) {
      if (element) element.remove();
      return;
    }
    if (!element) {
      element = document.createElement("div");
      element.id = id;
      element.className = "note";
      document.getElementById("notes").append(element);
    }
    element.textContent = text;
  }

  function ended() {
    running = false;
    messageBox("Kavrel", "The game has ended. Close this box to play again.", false).then(() => location.reload());
  }

  function runtimeError(number, description) {
    messageBox("Kavrel", "Run-time error '" + number + "':\n\n" + description, true);
  }

  // ---- sound --------------------------------------------------------------

  // A browser lets sound start only after the player's first key or touch:
  // until then the game plays silently and says so.
  function unlockSound() {
    if (gestured) return;
    gestured = true;
    if (audio) audio.resume().then(() => note("sound-note", ""));
  }

  // Fetching the sound files and opening the audio output hold the page for
  // tens of milliseconds, so they are done once the game shows its first
  // frame; a sound asked for before then is heard as soon as the sounds are
  // ready.
  async function prepareSound() {
    const Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) {
      note("sound-note", "This browser has no Web Audio: the game plays silently.");
      return;
    }
    try {
      await Promise.all(SoundFiles.map(async (name) => files.set(name, await fetchBytes(name))));
    } catch (error) {
      note("sound-note", "The sounds could not be loaded (" + error.message + "): the game plays silently.");
      return;
    }
    audio = new Context();
    try {
      for (const file of SoundFiles) sounds.set(file, await audio.decodeAudioData(files.get(file).slice().buffer));
    } catch (error) {
      note("sound-note", "The sounds could not be decoded (" + error.message + "): the game plays silently.");
      return;
    }
    if (gestured) audio.resume().then(() => note("sound-note", ""));
    else if (audio.state !== "running") note("sound-note", "Sound starts with your first key press or touch.");
    if (waitingSound && play.soundOn) startSound(waitingSound);
    waitingSound = null;
  }

  let soundPrepared = null;
  function readySound() {
    if (!soundPrepared) soundPrepared = prepareSound().finally(() => { soundReady = true; });
    return soundPrepared;
  }

  // One sound at a time, as the game's own sound path plays them: a new one
  // cuts the one playing.
  function sound(file) {
    requested.push(file);
    if (!play.soundOn) return;
    if (!soundReady) waitingSound = file;
    else startSound(file);
  }

  function startSound(file) {
    const buffer = sounds.get(file);
    // A sound asked for by the key that lets sound start is heard once the
    // audio has started, a moment later.
    if (!audio || !(gestured || audio.state === "running") || !buffer) return;
    if (sounding) sounding.stop();
    sounding = audio.createBufferSource();
    sounding.buffer = buffer;
    sounding.connect(audio.destination);
    sounding.start();
  }

  // ---- the score table in the browser's storage ---------------------------

  function toBase64(bytes) {
    let text = "";
    for (const byte of bytes) text += String.fromCharCode(byte);
    return btoa(text);
  }

  function fromBase64(text) {
    return Uint8Array.from(atob(text), (c) => c.charCodeAt(0));
  }

  function refused(error) {
    note("storage-note", "Scores cannot be kept: the browser refuses this page its storage (" +
      (error && error.name ? error.name : String(error)) + "). The game plays on.");
  }

  function storedScores() {
    try {
      const text = window.localStorage.getItem(ScoresKey);
      return text === null ? null : fromBase64(text);
    } catch (error) {
      refused(error);
      return null;
    }
  }

  // The whole table goes in one write, so a reader never finds half of it.
  // The error number of a refusal, 0 once stored.
  function store(bytes) {
    try {
      window.localStorage.setItem(ScoresKey, toBase64(bytes));
      note("storage-note", "");
      return 0;
    } catch (error) {
      refused(error);
      return error && error.name === "QuotaExceededError" ? Errno.ENOSPC : Errno.EACCES;
    }
  }

  // The Web Lock of the table, as this page holds it for the game: the
  // folder handle it was taken on, its mode, and its release.
  let scoresLock = null;

  function whileLocked(work) {
    return navigator.locks ? navigator.locks.request(ScoresLock, work) : Promise.resolve(work());
  }

  // The game locks the score folder (flock) around each reading of the
  // table and each save. The page holds the table's Web Lock meanwhile,
  // shared or exclusive as the game asks, and takes in the table the
  // browser keeps as it gets the lock: the game reads what another tab
  // saved last, and a save is one read-modify-write that no other tab's
  // comes between. With LOCK_NB a lock held elsewhere is answered at once
  // (EAGAIN); the game waits and tries again, as it does natively.
  function lockFolder(fd, operation) {
    if (!navigator.locks) return Promise.resolve(0);
    if (scoresLock && scoresLock.fd === fd) unlockFolder();
    if (operation & Flock.UN) return Promise.resolve(0);
    const mode = operation & Flock.EX ? "exclusive" : "shared";
    return new Promise((answer) => {
      navigator.locks.request(ScoresLock, { mode, ifAvailable: (operation & Flock.NB) !== 0 }, (lock) => {
        if (!lock) {
          answer(Errno.EAGAIN);
          return null;
        }
        return new Promise((release) => {
          scoresLock = { fd, mode, release };
          try {
            const stored = storedScores();
            if (stored) Module.FS.writeFile(AppFolder + "/" + ScoreFile, stored);
            answer(0);
          } catch (error) {
            console.error("kavrel: the stored score table could not be taken in:", error);
            unlockFolder();
            answer(Errno.EIO);
          }
        });
      }).catch((error) => {
        refused(error);
        answer(Errno.EACCES);
      });
    });
  }

  function unlockFolder() {
    if (!scoresLock) return;
    scoresLock.release();
    scoresLock = null;
  }

  // A save made lasting (the score folder synced after the new table took
  // the old one's place) is stored, under the lock the game holds.
  function persist(path) {
    if (path !== AppFolder && path !== AppFolder + "/" + ScoreFile) return Promise.resolve();
    const bytes = Module.FS.readFile(AppFolder + "/" + ScoreFile);
    const stored = scoresLock && scoresLock.mode === "exclusive" ? Promise.resolve(store(bytes))
      : whileLocked(() => store(bytes));
    return stored.then((errno) => (errno === 0 ? undefined : Promise.reject(errno)));
  }

  // Another tab saved: this one reads the table it left, unless the game
  // holds the lock (it took the table in as it got it).
  function onStorage(event) {
    if (event.key !== ScoresKey || !running || scoresLock) return;
    const stored = storedScores();
    if (stored) Module.FS.writeFile(AppFolder + "/" + ScoreFile, stored);
  }

  function download(name, bytes, type) {
    const link = document.createElement("a");
    link.href = URL.createObjectURL(new Blob([bytes], { type }));
    link.download = name;
    document.body.append(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 0);
  }

  function downloadScores() {
    download(ScoreFile, Module.FS.readFile(AppFolder + "/" + ScoreFile), "application/octet-stream");
  }

  function downloadRecording() {
    download("kavrel-recording.txt", call("kavrel_recording"), "text/plain");
  }

  function pickFile(then) {
    const picker = document.createElement("input");
    picker.type = "file";
    picker.addEventListener("change", () => {
      const file = picker.files[0];
      if (file) file.arrayBuffer().then((buffer) => then(new Uint8Array(buffer), file.name));
    });
    picker.click();
  }

  // A table the game could not read is refused in the game's own words, as
  // it would be as the native game's table, and the table kept as it was.
  function loadScores(bytes) {
    const offered = OfferedFolder + "/" + ScoreFile;
    Module.FS.mkdirTree(OfferedFolder);
    Module.FS.writeFile(offered, bytes);
    const refusal = call("kavrel_table_refusal", offered);
    Module.FS.unlink(offered);
    if (refusal) {
      messageBox("Kavrel", refusal + "\n\nThe table is kept as it was.", true);
      return;
    }
    whileLocked(() => {
      store(bytes);
      Module.FS.writeFile(AppFolder + "/" + ScoreFile, bytes);
    });
  }

  // ---- start and pacing -----------------------------------------------------

  function nextFrame() {
    return new Promise((resolve) => frameWaiters.push(resolve));
  }

  function step(now) {
    const waiters = frameWaiters;
    frameWaiters = [];
    if (running) play.readPads(now);
    if (waiters.length) waiters.forEach((wake) => wake(now));
    else if (running) Module._kavrel_frame(now);
  }

  function frame(now) {
    step(now);
    requestAnimationFrame(frame);
  }

  async function fetchBytes(name) {
    const response = await fetch(name);
    if (!response.ok) throw new Error(name + ": " + response.status + " " + response.statusText);
    return new Uint8Array(await response.arrayBuffer());
  }

  // The recording the page was opened with: ?play=URL (a file beside the
  // page), or one picked or dropped on the page, kept over the reload that
  // starts it.
  async function recordingToPlay() {
    const held = sessionStorage.getItem(PlayKey);
    if (held !== null) {
      sessionStorage.removeItem(PlayKey);
      return JSON.parse(held);
    }
    const url = new URLSearchParams(location.search).get("play");
    if (!url) return null;
    const response = await fetch(url);
    if (!response.ok) throw new Error(url + ": " + response.status + " " + response.statusText);
    return { name: url, text: await response.text() };
  }

  function watch(name, bytes) {
    sessionStorage.setItem(PlayKey, JSON.stringify({ name, text: new TextDecoder().decode(bytes) }));
    location.reload();
  }

  function startGame(recording) {
    const speed = Number(new URLSearchParams(location.search).get("speed")) || 1;
    playing = recording !== null;
    const refusal = call("kavrel_start", recording ? recording.text : "", speed);
    if (refusal) messageBox("Kavrel", recording.name + ": " + refusal + "\n\nThe game starts without it.", true);
    play.start();
    // The first scene is drawn at once, not at the next animation frame;
    // the sounds are made ready after the frame that shows it.
    step(performance.now());
    requestAnimationFrame(frame);
    requestAnimationFrame(() => setTimeout(readySound));
  }

  // What the game needs before it starts, asked for at once: the recording
  // to play, the starter table, the serif its labels are measured in (the
  // page names the serif and the core for the browser to fetch with it).
  // The sound files are the page's alone, fetched after the first frame.
  async function prepare() {
    const [recording] = await Promise.all([
      recordingToPlay(),
      fetchBytes(ScoreFile).then((bytes) => files.set(ScoreFile, bytes)),
      ...["400 16px", "bold 16px", "italic 16px", "italic bold 16px"].map(
        (font) => document.fonts.load(font + ' "Kavrel Serif"')),
    ]);
    // A recording is heard whole from its start.
    if (recording) await readySound();
    return recording;
  }

  // The WebAssembly half (its glue after this script in kavrel.js) loads
  // and compiles while the page prepares; it runs once both are done.
  function start() {
    const prepared = prepare();
    let recording = null;
    window.Module = {
      preRun: [() => {
        Module.addRunDependency("kavrel-page");
        prepared.then((held) => {
          recording = held;
          Module.FS.mkdir(AppFolder);
          Module.FS.writeFile(AppFolder + "/" + ScoreFile, storedScores() || files.get(ScoreFile));
          Module.removeRunDependency("kavrel-page");
        }, () => {});
      }],
      onRuntimeInitialized: () => { running = true; },
      postRun: [() => startGame(recording)],
      printErr: (text) => console.error(text),
    };
    return prepared;
  }

  document.addEventListener("keydown", onKeyDown);
  document.addEventListener("pointerdown", (event) => {
    if (openMenu && !openMenu.contains(event.target)) closeMenu();
  });
  window.addEventListener("resize", () => {
    repaint();
    fitToPage();
  });
  window.addEventListener("storage", onStorage);
  document.addEventListener("dragover", (event) => event.preventDefault());
  document.addEventListener("drop", (event) => {
    event.preventDefault();
    const file = event.dataTransfer.files[0];
    if (file) file.arrayBuffer().then((buffer) => watch(file.name, new Uint8Array(buffer)));
  });
  start().catch((error) => messageBox("Kavrel", "The game could not start: " + error.message, true));

  return {
    picture,
    forgetPicture: (id) => pictures.delete(id),
    showScene,
    sound,
    messageBox,
    nextFrame,
    textWidth: (font, text) => {
      measure.font = font;
      return measure.measureText(text).width;
    },
    ended,
    runtimeError,
    persist,
    isScoreFolder: (path) => path === AppFolder,
    lockFolder,
    closed: (fd) => {
      if (scoresLock && scoresLock.fd === fd) unlockFolder();
    },
    snapshot: () => JSON.parse(call("kavrel_snapshot")),
    dump: (state) => dumps.push(state),
    scriptEnded: () => { playing = false; },
    // For the tests: the states a played recording's `dump` lines showed,
    // and whether it is still playing.
    get dumps() { return dumps; },
    get playing() { return playing; },
    get scene() { return scene; },
    get soundState() { return audio ? audio.state : "none"; },
    // For the tests: whether the sounds are decoded (or found unplayable).
    get soundReady() { return soundReady; },
    // For the tests: whether the player paused the game, and turned its sound off.
    get paused() { return play.paused; },
    get soundOn() { return play.soundOn; },
    // For the tests: every sound the game asked for, in order.
    get soundsRequested() { return requested.slice(); },
  };
})();
