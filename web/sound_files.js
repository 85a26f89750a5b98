// Runs as the page's data is unpacked: each FLAC file becomes again the WAV
// file the game reads, byte for byte: the samples from the browser's own
// decoder, off the page's thread, while the rest unpacks; the chunks around
// them from the copies web/pack_sounds.py had the encoder keep.
// A file the browser cannot decode is left out with a warning; the game
// then treats that sound as missing, as it would on the desktop.
Module['noImageDecoding'] = true;
Module['noAudioDecoding'] = true;
Module['preloadPlugins'] = Module['preloadPlugins'] || [];
Module['preloadPlugins'].push((function() {
  'use strict';

  function text(bytes, at, length) {
    return String.fromCharCode.apply(null, bytes.subarray(at, at + length));
  }

  // The metadata blocks after the 'fLaC' marker, STREAMINFO first.
  function metadataBlocks(bytes) {
    if (bytes.length < 8 || text(bytes, 0, 4) !== 'fLaC') return null;
    var blocks = [];
    for (var at = 4; at + 4 <= bytes.length;) {
      var length = (bytes[at + 1] << 16) | (bytes[at + 2] << 8) | bytes[at + 3];
      if (at + 4 + length > bytes.length) return null;
      blocks.push({type: bytes[at] & 0x7f, body: bytes.subarray(at + 4, at + 4 + length)});
      if (bytes[at] & 0x80) return blocks;
      at += 4 + length;
    }
    return null;
  }

  function streamInfo(blocks) {
    if (!blocks || blocks[0].type !== 0 || blocks[0].body.length < 18) return null;
    var b = blocks[0].body;
    return {
      rate: (b[10] << 12) | (b[11] << 4) | (b[12] >> 4),
      channels: ((b[12] >> 1) & 7) + 1,
      bits: (((b[12] & 1) << 4) | (b[13] >> 4)) + 1,
      frames: (b[13] & 0x0f) * 4294967296 + ((b[14] << 24) >>> 0) + (b[15] << 16) + (b[16] << 8) + b[17],
    };
  }

  // The WAV file's chunks as the encoder kept them, in file order: the
  // RIFF header, the chunks before the samples, the 'data' chunk's header,
  // then whatever followed the samples.
  function waveChunks(blocks) {
    return blocks.filter(function(block) {
      return block.type === 2 && block.body.length >= 12 && text(block.body, 0, 4) === 'riff';
    }).map(function(block) {
      return block.body.subarray(4);
    });
  }

  // Decoders scale negative samples by 32768 and positive ones by 32768 or
  // 32767, depending on the browser; whichever scale lands on a whole
  // number is the one that was used.
  function toInt16(x) {
    var a = x * 32768;
    var b = x * 32767;
    var v = Math.abs(a - Math.round(a)) <= Math.abs(b - Math.round(b)) ? Math.round(a) : Math.round(b);
    return Math.max(-32768, Math.min(32767, v));
  }

  // The WAV file again, or null when the kept chunks do not frame the samples.
  function waveFile(chunks, audio) {
    var channels = audio.numberOfChannels;
    var sampleBytes = audio.length * channels * 2;
    var dataAt = chunks.findIndex(function(chunk) { return text(chunk, 0, 4) === 'data'; });
    if (dataAt < 0 || new DataView(chunks[dataAt].buffer, chunks[dataAt].byteOffset).getUint32(4, true) !== sampleBytes) {
      return null;
    }
    var total = sampleBytes;
    chunks.forEach(function(chunk) { total += chunk.length; });
    var file = new Uint8Array(total);
    var at = 0;
    chunks.forEach(function(chunk, i) {
      file.set(chunk, at);
      at += chunk.length;
      if (i !== dataAt) return;
      var samples = new DataView(file.buffer, at, sampleBytes);
      for (var c = 0; c < channels; ++c) {
        var channel = audio.getChannelData(c);
        for (var f = 0; f < audio.length; ++f) samples.setInt16(2 * (f * channels + c), toInt16(channel[f]), true);
      }
      at += sampleBytes;
    });
    return file;
  }

  function decode(bytes, info) {
    // A context at the file's own rate, so that nothing is resampled.
    var Context = window.OfflineAudioContext || window.webkitOfflineAudioContext;
    var context = new Context(info.channels, Math.max(1, info.frames), info.rate);
    return context.decodeAudioData(bytes.slice().buffer);
  }

  return {
    canHandle: function(name) {
      return /\.flac$/.test(name);
    },
    handle: function(bytes, name, finish) {
      var wavName = name.replace(/\.flac$/, '.wav');
      var done = function() {
        finish(new Uint8Array(0));
        FS.unlink(name);
      };
      var fail = function(why) {
        console.warn('Quillane: ' + wavName + ' could not be decoded (' + why + '); it is left out');
        done();
      };
      var blocks = metadataBlocks(bytes);
      var info = streamInfo(blocks);
      var chunks = blocks ? waveChunks(blocks) : [];
      if (!info || info.bits !== 16 || chunks.length === 0) {
        fail('not a 16-bit FLAC file that keeps its WAV chunks');
        return;
      }
      try {
        decode(bytes, info).then(function(audio) {
          var file = waveFile(chunks, audio);
          if (!file) {
            fail('the samples do not fit the WAV chunks kept with them');
            return;
          }
          FS.writeFile(wavName, file);
          done();
        }, function(error) {
          fail(String(error));
        });
      } catch (error) {
        fail(String(error));
      }
    },
  };
})());
