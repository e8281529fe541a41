#!/usr/bin/perl
# SPDX-License-Identifier: GPL-3.0-or-later
# Every relative link and picture in the documents names a file that exists, and every
# "#anchor" names a heading of the document it points into (GitHub's heading anchors).
#   tests/docs/check-links.pl SOURCE_DIR
use strict;
use warnings;
use utf8;
use open qw(:std :encoding(UTF-8));
use File::Basename qw(dirname);

my $top = shift // '.';
my @docs = ('README.md', 'samples/README.md', map { s{^\Q$top\E/}{}r } glob("$top/docs/*.md"));

sub anchors {
    my ($file) = @_;
    open(my $fh, '<', $file) or return {};
    my (%seen, %anchors, $fence);
    while (my $line = <$fh>) {
        $fence = !$fence if $line =~ /^```/;
        next if $fence || $line !~ /^#{1,6}\s+(.*?)\s*$/;
        my $slug = lc $1;
        $slug =~ s/[^\p{L}\p{M}\p{N}\p{Pc} \-]//g;
        $slug =~ s/ /-/g;
        my $n = $seen{$slug}++;
        $anchors{$n ? "$slug-$n" : $slug} = 1;
    }
    return \%anchors;
}

my $faults = 0;
for my $doc (@docs) {
    my $path = "$top/$doc";
    open(my $fh, '<', $path) or do { print "$doc: missing\n"; $faults++; next };
    my $text = do { local $/; <$fh> };
    $text =~ s/^```.*?^```//gms;    # code blocks hold no links
    while ($text =~ /\]\(([^)\s]+)\)/g) {
        my $link = $1;
        next if $link =~ m{^[a-z]+:}i;    # http:, https:, mailto:
        my ($file, $anchor) = split /#/, $link, 2;
        my $target = $file eq '' ? $path : dirname($path) . "/$file";
        if (!-e $target) {
            print "$doc: no file for link $link\n";
            $faults++;
        } elsif (defined $anchor && $target =~ /\.md$/ && !anchors($target)->{$anchor}) {
            print "$doc: no heading for link $link\n";
            $faults++;
        }
    }
}
exit($faults ? 1 : 0);
