// What the session's checks read of the page (session.cpp): a window by its form's name, a
// control by its own, and strings handed to the program in memory it frees.
var Session = {
  win: function (form) { return document.querySelector('.window[data-form-name="' + form + '"]'); },
  el: function (form, control) {
    var w = Session.win(form);
    return w ? w.querySelector('[data-name="' + control + '"]') : null;
  },
  text: function (form, control) {
    var e = Session.el(form, control);
    if (!e) return '';
    return e.tagName === 'TEXTAREA' ? e.value : e.textContent;
  },
  string: function (s) {
    var n = lengthBytesUTF8(s) + 1;
    var p = _malloc(n);
    stringToUTF8(s, p, n);
    return p;
  },
};
