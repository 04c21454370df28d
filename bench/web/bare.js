const faces = [['LiberationSans-Regular.ttf', 'normal', 'normal'], ['LiberationSans-Bold.ttf', 'bold', 'normal'],
               ['LiberationSerif-BoldItalic.ttf', 'bold', 'italic']];
Promise.all(faces.map((f) => {
  const face = new FontFace(f[2] === 'italic' ? 'LadorisSerif' : 'LadorisSans', 'url(/fonts/' + f[0] + ')',
                            {weight: f[1], style: f[2]});
  document.fonts.add(face);
  return face.load();
})).then(() => { document.getElementById('window').hidden = false; });
